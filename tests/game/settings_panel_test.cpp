#include "engine/audio/AudioEngine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Setting_panel.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

constexpr double kFrame = TestHarness::kFrame;
// The settings button's corner in a 1024 x 768 window
const Vec2 kCorner(62, 714);

Vec2 worldPosition(const Node* node) {
    // A node's position is relative to its parent, so the parent converts it. A node without a
    // parent cannot be passed here.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

std::string picture(const MenuItemImage* item) {
    const std::string& name = static_cast<Sprite*>(item->getNormalImage())->getTexture()->getName();
    // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole name
    // is returned.
    return name.substr(name.rfind('/') + 1);
}

// The panel alone in a scene, as the play scene holds it
Setting_panel* showPanel(TestHarness& harness) {
    Scene* scene = Scene::create();
    Setting_panel* panel = Setting_panel::create();
    scene->addChild(panel, 100000);
    harness.runScene(scene);
    return panel;
}

class SettingsPanelTest : public GameFixture {
protected:
    void SetUp() override { build(); }
    // Kept apart from SetUp so that a test can set the globals and then build a fresh panel.
    void build() {
        panel = showPanel(harness_);
        ASSERT_NE(panel, nullptr);
    }
    void tap(const MenuItemImage* button) {
        harness_.tap(worldPosition(button));
        // Noted once the tap is through, so the tap itself doesn't count towards the hop times.
        tapped = harness_.time();
    }
    double since() const { return harness_.time() - tapped; }
    // From the corner outwards: level, sound and music end up 88, 176 and 264 units away.
    std::vector<MenuItemImage*> row() const {
        return {panel->levelButton, panel->soundButton, panel->musicButton};
    }
    size_t overlays() const {
        size_t n = 0;
        for (Node* child : panel->getChildren())
            n += dynamic_cast<Exit_PopUp_Ad_View*>(child) != nullptr;
        return n;
    }
    Setting_panel* panel = nullptr;
    double tapped = 0;
};

TEST_F(SettingsPanelTest, ClosedOnlyTheSettingsButtonShowsInTheCorner) {
    EXPECT_TRUE(panel->landscape);
    EXPECT_EQ(panel->openState, 0);
    EXPECT_EQ(worldPosition(panel->settingsButton), kCorner);
    EXPECT_TRUE(panel->settingsButton->isVisible());
    EXPECT_TRUE(panel->settingsButton->isEnabled());
    for (MenuItemImage* button : row()) {
        // Closed, the whole row is stacked on the settings button. It must be disabled as well as
        // hidden, or it could take the taps meant for that button.
        EXPECT_EQ(worldPosition(button), kCorner);
        EXPECT_FALSE(button->isVisible());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.8f);
    }
    EXPECT_EQ(panel->settingsButton->getTag(), 1001);
    EXPECT_EQ(panel->levelButton->getTag(), 1002);
    EXPECT_EQ(panel->soundButton->getTag(), 1003);
    EXPECT_EQ(panel->musicButton->getTag(), 1005);
}

TEST_F(SettingsPanelTest, TheSwitchesAsTheyStoodShowWhenThePlaySceneIsBuilt) {
    struct Case {
        bool soundOff, musicOff;
        const char *soundPicture, *musicPicture;
        float effectsVolume, musicVolume;
    };
    const Case cases[] = {{false, false, "btn_volume.png", "btn_music.png", 1.0f, 0.2f},
                          {true, false, "btn_mute.png", "btn_music.png", 0, 0.2f},
                          {false, true, "btn_volume.png", "btn_music_off.png", 1.0f, 0},
                          {true, true, "btn_mute.png", "btn_music_off.png", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soundPicture) + " " + c.musicPicture);
        gameState().isSoundOnOff = c.soundOff;
        gameState().isMusicOnOff = c.musicOff;
        build();
        EXPECT_EQ(picture(panel->soundButton), c.soundPicture);
        EXPECT_EQ(picture(panel->musicButton), c.musicPicture);
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), c.effectsVolume);
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), c.musicVolume);
    }
}

TEST_F(SettingsPanelTest, TheRowHopsOutAndBack) {
    struct Hop {
        MenuItemImage* Setting_panel::*button;
        double wait, ends;
        float distance;
    };
    // Each button moves for 0.8 s after its wait, so music ends at 0.1 + 0.8 = 0.9 s and level at
    // 1.0 s. The button with the longest way starts first.
    const Hop hops[] = {{&Setting_panel::musicButton, 0.1, 0.9, 264},
                        {&Setting_panel::soundButton, 0.15, 0.95, 176},
                        {&Setting_panel::levelButton, 0.2, 1.0, 88}};
    // The second round closes the row that the first one opened, so the order cannot be changed.
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "open" : "close");
        tap(panel->settingsButton);
        EXPECT_EQ(panel->openState, opening ? 1 : 0);
        // Enabled at once on the way out, disabled at once on the way back
        for (MenuItemImage* button : row()) EXPECT_EQ(button->isEnabled(), opening);

        double shown[3] = {-1, -1, -1}, done[3] = {-1, -1, -1};
        float lowest[3] = {1e9, 1e9, 1e9}, highest[3] = {-1e9, -1e9, -1e9};
        float settingsSmallest = 1;
        while (since() < 1.2) {
            harness_.advanceFrames(1);
            settingsSmallest = std::min(settingsSmallest, panel->settingsButton->getScale());
            for (int i = 0; i < 3; ++i) {
                MenuItemImage* button = panel->*hops[i].button;
                if (shown[i] < 0 && button->isVisible()) shown[i] = since();
                // The wait is one of the button's running actions, so the count falls to 0 only
                // after the last hop.
                if (done[i] < 0 && button->getNumberOfRunningActions() == 0) done[i] = since();
                lowest[i] = std::min(lowest[i], worldPosition(button).y);
                highest[i] = std::max(highest[i], worldPosition(button).y);
            }
        }
        // The settings button answers the tap by shrinking from 0.8 to 0.6 and back.
        EXPECT_NEAR(settingsSmallest, 0.6f, 0.01f);
        EXPECT_FLOAT_EQ(panel->settingsButton->getScale(), 0.8f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            MenuItemImage* button = panel->*hops[i].button;
            if (opening) {
                // Checked on the way out only, since on the way back the buttons are visible from
                // the start.
                EXPECT_NEAR(shown[i], hops[i].wait, kFrame * 1.01);
                EXPECT_TRUE(button->isVisible());
                EXPECT_EQ(worldPosition(button), kCorner + Vec2(hops[i].distance, 0));
            } else {
                EXPECT_FALSE(button->isVisible());
                EXPECT_EQ(worldPosition(button), kCorner);
            }
            EXPECT_NEAR(done[i], hops[i].ends, kFrame * 1.01);
            // Up in the first hop of each pair, down in the second
            EXPECT_NEAR(highest[i], kCorner.y + 25, 0.5f);
            EXPECT_NEAR(lowest[i], kCorner.y - 25, 0.5f);
        }
    }
}

TEST_F(SettingsPanelTest, ASecondSettingsTapWhileTheMusicButtonHopsIsIgnored) {
    tap(panel->settingsButton);
    // The music button hops until 0.9 s, so at 0.85 s a tap on the settings button still clicks
    // but changes nothing.
    harness_.advance(0.85);
    harness_.audio().clear();
    harness_.tap(worldPosition(panel->settingsButton));
    EXPECT_TRUE(played("click.mp3"));
    EXPECT_EQ(panel->openState, 1);
    EXPECT_TRUE(panel->levelButton->isEnabled());

    // Takes the time past 0.9 s, after which the same tap closes the row.
    harness_.advance(0.2);
    EXPECT_EQ(worldPosition(panel->musicButton), kCorner + Vec2(264, 0));
    tap(panel->settingsButton);
    EXPECT_EQ(panel->openState, 0);
}

// A second tap or the back key at any frame of the hop out: once everything has run its course
// the row is wholly out or wholly in, every button where that state puts it
TEST_F(SettingsPanelTest, AnyTapOrBackKeyDuringTheHopLeavesTheRowWhereItBelongs) {
    const Vec2 out[] = {kCorner + Vec2(88, 0), kCorner + Vec2(176, 0), kCorner + Vec2(264, 0)};
    auto expectSettled = [&](const char* after) {
        SCOPED_TRACE(after);
        harness_.advance(1.5);
        const std::vector<MenuItemImage*> buttons = row();
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->getNumberOfRunningActions(), 0) << i;
            EXPECT_EQ(buttons[i]->isVisible(), panel->openState == 1) << i;
            EXPECT_EQ(worldPosition(buttons[i]), panel->openState == 1 ? out[i] : kCorner) << i;
        }
    };
    for (bool backKey : {false, true}) {
        for (int frame = 0; frame <= 66; frame += 3) {
            SCOPED_TRACE(testing::Message()
                         << (backKey ? "back key" : "tap") << " at frame " << frame);
            build();
            tap(panel->settingsButton);
            harness_.advanceFrames(frame);
            if (backKey) {
                // The exit popup pauses the hop; No lets it run on
                Exit_PopUp_Ad_View::openOver(panel);
                harness_.advance(0.5);
                harness_.tap({850, 400});
                ASSERT_EQ(gameState().open_check, 0);
            }
            tap(panel->settingsButton);
            expectSettled("the second tap");
            tap(panel->settingsButton);
            expectSettled("one more tap");
        }
    }
}

TEST_F(SettingsPanelTest, SoundAndMusicChangeOnlyTheirVolumes) {
    struct Switch {
        MenuItemImage* Setting_panel::*button;
        bool* off;
        const char *onPicture, *offPicture;
        float onVolume;
        float (AudioEngine::*volume)() const;
    };
    const Switch switches[] = {
        {&Setting_panel::soundButton, &gameState().isSoundOnOff, "btn_volume.png", "btn_mute.png",
         1.0f, &AudioEngine::getEffectsVolume},
        {&Setting_panel::musicButton, &gameState().isMusicOnOff, "btn_music.png",
         "btn_music_off.png", 0.2f, &AudioEngine::getBackgroundMusicVolume}};
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("bgm.mp3", true);
    tap(panel->settingsButton);
    harness_.advance(1.1);
    for (const Switch& s : switches) {
        MenuItemImage* button = panel->*s.button;
        harness_.audio().clear();
        for (bool off : {true, false}) {
            tap(button);
            EXPECT_EQ(*s.off, off);
            EXPECT_EQ(picture(button), off ? s.offPicture : s.onPicture);
            EXPECT_FLOAT_EQ((audio->*s.volume)(), off ? 0 : s.onVolume);
            // The press pulse grows to full size and back
            harness_.advance(0.2);
            EXPECT_NEAR(button->getScale(), 1.0f, 0.01f);
            harness_.advance(0.25);
            EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
        }
        unsigned lastClick = 0;
        for (const auto& c : harness_.audioCalls()) {
            EXPECT_TRUE(c.name == "playEffect" || c.name == "setEffectsVolume" ||
                        c.name == "setMusicVolume")
                << c.name;
            if (c.name == "playEffect") {
                EXPECT_EQ(c.file, "click.mp3");
                lastClick = c.id;
            }
            // Sound off is confirmed by its click, spared the silence
            if (c.name == "setEffectsVolume" && c.value == 0) {
                EXPECT_EQ(c.id, lastClick);
            }
        }
    }
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SettingsPanelTest, TheLevelButtonOpensTheExitPopupOnlyWhenNoneIsOpen) {
    tap(panel->settingsButton);
    harness_.advance(1.1);

    gameState().open_check = 1;
    harness_.audio().clear();
    tap(panel->levelButton);
    EXPECT_EQ(overlays(), 0u);
    std::vector<std::string> calls;
    for (const auto& c : harness_.audioCalls()) calls.push_back(c.name + " " + c.file);
    EXPECT_EQ(calls, (std::vector<std::string>{"stopAllEffects ", "playEffect click.mp3"}));

    gameState().open_check = 0;
    tap(panel->levelButton);
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(gameState().open_check, 1);
    EXPECT_TRUE(Director::getInstance()->isPaused());
}

TEST(SettingsPanelShapeTest, TheCornerFollowsTheWindowsShape) {
    struct Case {
        Size window;
        bool landscape;
        Vec2 corner;
    };
    // The menu's origin is the window's centre
    const Case cases[] = {{{1024, 768}, true, {62, 714}}, {{768, 1024}, false, {64, 967}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        TestHarness::Options options;
        options.frameSize = options.designSize = c.window;
        TestHarness harness(options);
        installGameApplication(std::make_unique<GameApplication>());
        Setting_panel* panel = showPanel(harness);
        EXPECT_EQ(panel->landscape, c.landscape);
        EXPECT_EQ(worldPosition(panel->settingsButton), c.corner);
        // The corner is where a finger finds it
        harness.tap(c.corner);
        EXPECT_EQ(panel->openState, 1);
    }
}

}  // namespace

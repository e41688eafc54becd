#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

class MainScreenTest : public GameFixture {
protected:
    // When an ASSERT fails here the framework skips the test body, so the tests can use menu
    // without a null check.
    void SetUp() override {
        runScreen<MainScreen>();
        menu = screen<MainScreen>();
        ASSERT_NE(menu, nullptr);
        // Past the title's entrance
        harness_.advance(1.5);
    }
    MainScreen* menu = nullptr;
};

TEST_F(MainScreenTest, BuildSetsTheLetterAndLogsTheScreen) {
    EXPECT_EQ(gameState().AlphaValue, 1);
    EXPECT_EQ(analytics, (std::vector<std::string>{"screen Mainscreen", "event Mainscreen"}));
    EXPECT_TRUE(played("TitalSound.mp3"));
    EXPECT_TRUE(harness_.logContains("sound on"));
    EXPECT_EQ(menu->adIcon, nullptr);
}

TEST_F(MainScreenTest, SoundSwitchClicksBeforeTheVolumeChanges) {
    harness_.audio().clear();
    harness_.tap(centre(menu->soundButton));
    const auto& calls = harness_.audioCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "stopAllEffects");
    EXPECT_EQ(calls[1].name, "playEffect");
    EXPECT_EQ(calls[1].file, "click.mp3");
    EXPECT_EQ(calls[2].name, "setEffectsVolume");
    EXPECT_FLOAT_EQ(calls[2].value, 0);
    // The click that confirms it is spared the silence
    EXPECT_EQ(calls[2].id, calls[1].id);
    EXPECT_TRUE(gameState().isSoundOnOff);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0);
}

TEST_F(MainScreenTest, SwitchesIgnoreTapsWhileTheirPressRuns) {
    struct Switch {
        Sprite* MainScreen::*button;
        bool* global;
    };
    const Switch switches[] = {{&MainScreen::soundButton, &gameState().isSoundOnOff},
                               {&MainScreen::musicButton, &gameState().isMusicOnOff}};
    for (const Switch& s : switches) {
        Sprite* button = menu->*s.button;
        harness_.tap(centre(button));
        EXPECT_TRUE(*s.global);
        harness_.advance(0.2);
        harness_.tap(centre(button));
        EXPECT_TRUE(*s.global) << "a tap during the press animation is ignored";
        harness_.advance(0.3);
        harness_.tap(centre(button));
        EXPECT_FALSE(*s.global);
        harness_.advance(0.5);
    }
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(MainScreenTest, PlayTappedTwiceGivesOneSceneChange) {
    // Only the difference counts, so scene changes made before the first tap do not matter.
    const int before = sceneChanges;
    harness_.tap(centre(menu->playButton));
    harness_.advance(0.2);
    harness_.tap(centre(menu->playButton));
    harness_.advance(1.0);
    EXPECT_EQ(sceneChanges, before + 1);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_EQ(analytics, (std::vector<std::string>{"screen Mainscreen", "event Mainscreen",
                                                   "screen LevelScreen", "event LevelScreen"}));
}

TEST_F(MainScreenTest, TitleStaysBusyForThreeSeconds) {
    Vec2 title = centre(menu->title);
    harness_.tap(title);
    // The busy title is at 254 instead of 255, a mark too faint to see.
    EXPECT_EQ(menu->title->getOpacity(), 254);
    harness_.audio().clear();
    harness_.advance(1.0);
    harness_.tap(title);
    EXPECT_FALSE(played("TitalSound.mp3"));
    // Makes 3.1 s since the first tap, just past the busy time.
    harness_.advance(2.1);
    EXPECT_EQ(menu->title->getOpacity(), 255);
    harness_.tap(centre(menu->title));
    EXPECT_TRUE(played("TitalSound.mp3"));
}

TEST_F(MainScreenTest, BackKeyEndsTheLoop) {
    // Another key comes first, to show that the end is tied to the back key.
    harness_.keyRelease(KeyCode::Other);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    harness_.keyRelease(KeyCode::Back);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_TRUE(played("click.mp3"));
}

TEST_F(MainScreenTest, TouchEndedLogsWhereItLanded) {
    // Both numbers are exact in binary, so printing them with two decimals cannot round them
    // differently.
    harness_.tap({100.5f, 200.25f});
    EXPECT_TRUE(harness_.logContains("Vec2(100.50,200.25)"));
}

TEST_F(MainScreenTest, SwitchStateShowsAgainOnTheNextBuild) {
    gameState().isSoundOnOff = true;
    gameState().isMusicOnOff = true;
    runScreen<MainScreen>();
    EXPECT_TRUE(harness_.logContains("sound off"));
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0);
}

}  // namespace

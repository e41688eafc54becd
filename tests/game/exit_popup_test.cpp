#include <functional>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Transition.h"
#include "engine/event/Touch.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/LevelScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/Setting_panel.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

constexpr double kFrame = TestHarness::kFrame;
// The points where the open overlay's buttons stand. Taps are aimed at them, and the Yes and No
// points are also compared with the buttons' own positions.
const Vec2 kYes(850, 250), kNo(850, 400), kMoreGames(850, 550);
const Vec2 kOutOfSight(10000, 10000);

// Includes dismissed overlays, in the order of the opener's children.
std::vector<Exit_PopUp_Ad_View*> overlaysOf(const Node* opener) {
    std::vector<Exit_PopUp_Ad_View*> out;
    for (Node* child : opener->getChildren())
        if (auto* overlay = dynamic_cast<Exit_PopUp_Ad_View*>(child)) out.push_back(overlay);
    return out;
}

class ExitPopupTest : public GameFixture {
protected:
    // A way to open the overlay, held as a pointer to member so that one test body can run through
    // several of them.
    struct Opener {
        const char* name;
        // Shows the scene and opens the overlay from it; gives the node it was added to
        Node* (ExitPopupTest::*open)();
    };

    Node* fromPopupBackKey() {
        PopupClass* popup = showPopup();
        harness_.keyRelease(KeyCode::Back);
        return popup;
    }
    Node* fromPopupLevelButton() {
        PopupClass* popup = showPopup();
        harness_.tap(centre(popup->levelButton));
        return popup;
    }
    Node* fromPlaySceneBackKey() {
        PlayArea* play = showPlayScene();
        harness_.keyRelease(KeyCode::Back);
        return play;
    }
    Node* fromSettingsLevelButton() {
        Setting_panel* panel = showPlayScene()->view().settingPanel();
        const auto at = [](const Node* item) {
            return item->getParent()->convertToWorldSpace(item->getPosition());
        };
        harness_.tap(at(panel->settingsButton));
        harness_.advance(1.1);
        harness_.tap(at(panel->levelButton));
        return panel;
    }

    PopupClass* showPopup() {
        gameState().AlphaValue = 7;
        gameState().CountTime = 3;
        runScreen<PopupClass>();
        return screen<PopupClass>();
    }
    PlayArea* showPlayScene() {
        gameState().AlphaValue = 7;
        runScreen<PlayArea>();
        return screen<PlayArea>();
    }

    // The names of the audio calls since the last clear, with their files
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& c : harness_.audioCalls())
            out.push_back(c.file.empty() ? c.name : c.name + " " + c.file);
        return out;
    }

    // The nodes that share one fate: raised together when the overlay opens and moved out of sight
    // together when it is dismissed.
    static std::vector<Node*> parts(const Exit_PopUp_Ad_View* overlay) {
        return {overlay->blocker, overlay->panel, overlay->yesButton, overlay->noButton,
                overlay->moreGamesButton};
    }

    // Tests also pick entries by index, 0 and 2 being the two back key openers, so the order
    // matters.
    static constexpr Opener kOpeners[] = {
        {"popup back key", &ExitPopupTest::fromPopupBackKey},
        {"popup level button", &ExitPopupTest::fromPopupLevelButton},
        {"play scene back key", &ExitPopupTest::fromPlaySceneBackKey},
        {"settings level button", &ExitPopupTest::fromSettingsLevelButton},
    };
};

TEST_F(ExitPopupTest, EachOpenerPausesTheGameAndAddsOneOverlay) {
    for (const Opener& o : kOpeners) {
        SCOPED_TRACE(o.name);
        Director::getInstance()->resume();
        gameState().open_check = 0;
        AudioEngine::getInstance()->playBackgroundMusic("bgm.mp3", true);
        harness_.audio().clear();

        Node* opener = (this->*o.open)();
        ASSERT_NE(opener, nullptr);
        EXPECT_EQ(gameState().open_check, 1);
        EXPECT_TRUE(Director::getInstance()->isPaused());
        const auto overlays = overlaysOf(opener);
        ASSERT_EQ(overlays.size(), 1u);
        EXPECT_EQ(overlays[0]->getLocalZOrder(), 500);
        for (Node* part : parts(overlays[0])) EXPECT_EQ(part->getGlobalZOrder(), 2000);

        // The sounds stop before the tap
        const auto calls = sounds();
        const auto at = [&](const std::string& call) {
            return std::find(calls.begin(), calls.end(), call) - calls.begin();
        };
        EXPECT_LT(at("pauseAllEffects"), at("pauseMusic"));
        EXPECT_LT(at("pauseMusic"), at("playEffect tap.mp3"));
        EXPECT_LT(at("playEffect tap.mp3"), ptrdiff_t(calls.size()));
        EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    }
}

TEST_F(ExitPopupTest, WhileOpenTheGameStandsStillAndTapsBeneathAreTaken) {
    PopupClass* popup = showPopup();
    // Leaves 0.3 s of the star's wait, which the 2 s spent under the overlay would more than use
    // up if time ran on.
    harness_.advance(0.2);
    harness_.keyRelease(KeyCode::Back);
    // Star 1 would show at 0.5 s
    harness_.advance(2.0);
    EXPECT_EQ(popup->stars[0]->getOpacity(), 0);
    harness_.tap(centre(popup->replayButton));
    harness_.advance(0.5);
    // The same popup is still the screen, so the tap on its replay button did not get through.
    EXPECT_EQ(screen<PopupClass>(), popup);
}

TEST_F(ExitPopupTest, YesLeavesForTheLetterSelectionOnTouchDown) {
    const Opener openers[] = {kOpeners[0], kOpeners[2]};
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        Director::getInstance()->resume();
        gameState().open_check = 0;
        gameState().ExitName = "AlphabetExit7";
        (this->*o.open)();
        harness_.audio().clear();
        analytics.clear();

        harness_.touchDown(kYes);
        EXPECT_EQ(gameState().open_check, 0);
        EXPECT_FALSE(Director::getInstance()->isPaused());
        // Each sound comes after the last cut, so both are heard
        EXPECT_EQ(sounds(), (std::vector<std::string>{"stopAllEffects", "resumeAllEffects",
                                                      "resumeMusic", "playEffect toolPickUp.mp3",
                                                      "playEffect tap_sound.mp3"}));
        // The letter selection is built at once
        EXPECT_EQ(analytics, (std::vector<std::string>{"event AlphabetExit7", "screen LevelScreen",
                                                       "event LevelScreen"}));
        harness_.advanceFrames(1);
        auto* fade = dynamic_cast<TransitionFade*>(harness_.runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
        harness_.advance(0.5);
        EXPECT_NE(screen<LevelScreen>(), nullptr);
        // The lift, or the cancel the fade gives the held touch, plays nothing more
        harness_.audio().clear();
        harness_.touchUp(kYes);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(ExitPopupTest, NoResumesTheGameWhereItStood) {
    PopupClass* popup = showPopup();
    AudioEngine::getInstance()->playBackgroundMusic("bgm.mp3", true);
    harness_.advance(0.2);
    harness_.keyRelease(KeyCode::Back);
    Exit_PopUp_Ad_View* overlay = overlaysOf(popup).at(0);
    harness_.advance(2.0);
    harness_.audio().clear();

    harness_.touchDown(kNo);
    EXPECT_EQ(gameState().open_check, 0);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"stopAllEffects", "resumeAllEffects", "resumeMusic"}));
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    for (Node* part : parts(overlay)) EXPECT_EQ(part->getPosition(), kOutOfSight);
    harness_.touchUp(kNo);

    // Star 1 had 0.3 s of its wait left
    const double resumed = harness_.time();
    ASSERT_TRUE(harness_.advanceUntil([&] { return popup->stars[0]->getOpacity() == 255; }, 1));
    EXPECT_NEAR(harness_.time() - resumed, 0.3, 2 * kFrame);

    // The popup takes taps again
    harness_.tap(centre(popup->replayButton));
    harness_.advanceFrames(1);
    EXPECT_NE(dynamic_cast<TransitionFade*>(harness_.runningScene()), nullptr);
}

TEST_F(ExitPopupTest, NoLetsThePlaySceneClockRunOn) {
    PlayArea* play = showPlayScene();
    EXPECT_EQ(gameState().CountTime, 1);
    harness_.advance(4.0);
    harness_.keyRelease(KeyCode::Back);
    harness_.advance(20);
    EXPECT_EQ(gameState().CountTime, 1);
    harness_.tap(kNo);
    // The tick at 5 s of play comes 1 s after the resume
    const double resumed = harness_.time();
    ASSERT_TRUE(harness_.advanceUntil([&] { return gameState().CountTime == 2; }, 2));
    EXPECT_NEAR(harness_.time() - resumed, 1.0, 2 * kFrame);
    EXPECT_EQ(screen<PlayArea>(), play);
}

// A finger held on a button as the back key opens the popup: its lift presses nothing beneath
// the popup, which would leave the game paused on a new screen with no popup to close
TEST_F(ExitPopupTest, ATouchHeldAsThePopupOpensPressesNothingWhenLifted) {
    PopupClass* popup = showPopup();
    harness_.advance(2);
    const Vec2 previous = centre(popup->prevButton);
    harness_.touchDown(previous);
    harness_.keyRelease(KeyCode::Back);
    ASSERT_EQ(overlaysOf(popup).size(), 1u);
    harness_.touchUp(previous);
    harness_.advanceFrames(2);
    EXPECT_EQ(screen<PopupClass>(), popup);
    EXPECT_EQ(gameState().AlphaValue, 7);
    EXPECT_FALSE(Director::getInstance()->hasPendingScene());
    harness_.tap(kNo);
    EXPECT_EQ(gameState().open_check, 0);
    EXPECT_FALSE(Director::getInstance()->isPaused());
}

TEST_F(ExitPopupTest, MoreGamesLeavesTheOverlayOpen) {
    PopupClass* popup = showPopup();
    harness_.keyRelease(KeyCode::Back);
    harness_.tap(kMoreGames);
    EXPECT_EQ(gameState().open_check, 1);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    Exit_PopUp_Ad_View* overlay = overlaysOf(popup).at(0);
    EXPECT_EQ(overlay->yesButton->getPosition(), kYes);
    EXPECT_EQ(overlay->blocker->getPosition(), Vec2(512, 384));
}

TEST_F(ExitPopupTest, OpenNoOpenLeavesOneDismissedAndOneOpenOverlay) {
    PopupClass* popup = showPopup();
    harness_.keyRelease(KeyCode::Back);
    harness_.tap(kNo);
    harness_.keyRelease(KeyCode::Back);
    const auto overlays = overlaysOf(popup);
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0]->noButton->getPosition(), kOutOfSight);
    EXPECT_EQ(overlays[1]->noButton->getPosition(), kNo);
    EXPECT_EQ(gameState().open_check, 1);
    // The open one answers
    harness_.tap(kNo);
    EXPECT_EQ(gameState().open_check, 0);
    EXPECT_EQ(overlays[1]->noButton->getPosition(), kOutOfSight);
}

}  // namespace

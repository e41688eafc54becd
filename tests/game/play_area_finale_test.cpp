#include <algorithm>

#include "engine/director/Director.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/PopupClass.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaFinaleTest : public PlayAreaFixture {
protected:
    // Game time of the first effect with this file after the moment, or -1
    double effectTime(const std::string& file, double after = 0) const {
        for (const auto& call : audioCalls("playEffect"))
            if (call.file == file && call.time >= after) return call.time;
        return -1;
    }
    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& call : audioCalls("playEffect")) count += call.file == file;
        return count;
    }
    int analyticsCount(const std::string& record) const {
        return static_cast<int>(std::count(analytics.begin(), analytics.end(), record));
    }
    int exitPopups() const {
        int count = 0;
        for (Node* child : play->getChildren())
            count += dynamic_cast<Exit_PopUp_Ad_View*>(child) != nullptr;
        return count;
    }
    // A child's drop of letter k on shadow j, once it comes by
    void dropLetterOn(int k, int j) {
        ASSERT_TRUE(waitForLetter(k));
        ASSERT_EQ(carryLetter(k, [&](int) { return play->view().letterShadow(j)->getPosition(); }),
                  k);
    }
    static constexpr double kSlack = 2.5 * TestHarness::kFrame;
};

TEST_F(PlayAreaFinaleTest, AppleIsReadOutInRowOrderThenTheAppleComesOut) {
    playToJigsaw(1);
    placeAllPieces();
    // The two P fill each other's shadows
    dropLetterOn(3, 2);
    dropLetterOn(2, 3);
    harness_.audio().clear();
    placeAllLetters();
    ASSERT_TRUE(play->view().isFinished());
    const double lastStep = harness_.time();
    const double readOut = lastStep + 0.5;

    harness_.advance(0.5 + 0.9 + 0.2);
    EXPECT_EQ(play->view().phase(), PlayAreaView::Phase::ReadOut);
    EXPECT_NEAR(play->view().letter(3)->getScale(), 0.8f, 0.02f)
        << "the letter on shadow 2 bounces";
    EXPECT_NEAR(play->view().letter(2)->getScale(), 0.6f, 0.02f);

    harness_.advance(5.33 - 1.1 + 0.1);
    const int letterSounds[] = {1, 16, 16, 12, 5};
    double previous = -1;
    for (int j = 0; j < 5; ++j) {
        const std::string file = "Letters_" + std::to_string(letterSounds[j]) + ".mp3";
        const double at = effectTime(file, previous + 0.1);
        EXPECT_NEAR(at - readOut, 0.9 * j, kSlack) << file;
        previous = at;
    }
    EXPECT_NEAR(effectTime("Sound1.mp3") - readOut, 4.3, kSlack);
    EXPECT_EQ(play->view().finalesBegun(), 1);
    EXPECT_EQ(play->view().phase(), PlayAreaView::Phase::Finale);

    // The finale
    bool loopStarted = false;
    for (const auto& call : audioCalls("playEffect")) {
        if (!call.file.starts_with('F')) continue;
        loopStarted = true;
        EXPECT_TRUE(call.loop);
        EXPECT_NEAR(call.time - readOut, 5.33, kSlack);
    }
    EXPECT_TRUE(loopStarted);
    EXPECT_TRUE(play->view().wordObject()->isVisible());
    EXPECT_FLOAT_EQ(play->view().wordObject()->getScale(), 0.9f);
    EXPECT_EQ(play->view().wordObject()->getPosition(), Vec2(519.99f, 265.33f));
    EXPECT_EQ(animationOf(play->view().wordObject()), "Tap");
    EXPECT_EQ(play->view().wordObject()->getState().getQueueLength(0), 499u);
    for (int k = 1; k <= play->view().pieceCount(); ++k)
        EXPECT_FALSE(play->view().pieceSlot(k)->isVisible());
    harness_.advance(0.2);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(play->view().letter(k)->getScale(), 0) << k;

    // Seven seconds after the finale began, the popup
    harness_.advance(readOut + 5.33 + 7 - kSlack - harness_.time());
    EXPECT_EQ(analyticsCount("event AlphabetEnd1"), 0);
    harness_.advance(2 * kSlack);
    EXPECT_EQ(analyticsCount("event AlphabetEnd1"), 1);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    harness_.advance(0.6);
    EXPECT_NE(screen<PopupClass>(), nullptr);
}

TEST_F(PlayAreaFinaleTest, TheFinaleStartsOnceWhateverIsPlacedLast) {
    for (bool piecesLast : {false, true}) {
        SCOPED_TRACE(piecesLast ? "a piece last" : "a letter last");
        analytics.clear();
        playToJigsaw(2);
        harness_.audio().clear();
        harness_.clearLog();
        if (piecesLast) {
            placeAllLetters();
            placeAllPieces();
        } else {
            placeAllPieces();
            placeAllLetters();
        }
        ASSERT_TRUE(play->view().isFinished());
        EXPECT_EQ(play->view().stepsDone(), 6);
        harness_.advance(0.5 + 0.9 * 2 + 1.73 + 7.2);
        EXPECT_EQ(play->view().finalesBegun(), 1);
        EXPECT_EQ(effectCount("Sound2.mp3"), 1);
        EXPECT_EQ(analyticsCount("event AlphabetEnd2"), 1);
        harness_.advance(0.6);
        EXPECT_NE(screen<PopupClass>(), nullptr);
    }
}

TEST_F(PlayAreaFinaleTest, TimeCountsInFiveSecondTicksAndStopsWhileTheGameIsPaused) {
    open(1);
    struct Tick {
        double at;
        int count;
    };
    for (Tick t : {Tick{4.9, 1}, Tick{5.05, 2}, Tick{12, 3}, Tick{15.05, 4}}) {
        harness_.advance(t.at - harness_.time());
        EXPECT_EQ(gameState().CountTime, t.count) << t.at;
    }

    harness_.keyRelease(KeyCode::Back);
    harness_.advance(20);
    EXPECT_EQ(gameState().CountTime, 4) << "the exit popup pauses the clock";
}

TEST_F(PlayAreaFinaleTest, TheBackKeyOpensOneExitPopup) {
    open(1);
    harness_.advance(0.5);
    harness_.keyRelease(KeyCode::Enter);
    EXPECT_EQ(exitPopups(), 0);

    harness_.audio().clear();
    harness_.keyRelease(KeyCode::Back);
    EXPECT_EQ(exitPopups(), 1);
    EXPECT_EQ(gameState().open_check, 1);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    // The cut comes first, so the popup's tap and the click are both heard
    auto calls = harness_.audioCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "stopAllEffects");
    EXPECT_EQ(calls[1].name, "pauseAllEffects");
    EXPECT_EQ(calls[2].name, "pauseMusic");
    EXPECT_EQ(calls[3].file, "tap.mp3");
    EXPECT_EQ(calls[4].file, "click.mp3");

    // While it is open the key only clicks
    harness_.audio().clear();
    harness_.keyRelease(KeyCode::Back);
    EXPECT_EQ(exitPopups(), 1);
    calls = harness_.audioCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "stopAllEffects");
    EXPECT_EQ(calls[1].file, "click.mp3");
}

}  // namespace

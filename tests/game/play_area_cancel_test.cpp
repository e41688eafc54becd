#include "engine/director/Director.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

// A trip to the background takes the touch away mid-drag: what it held is let go as at a lift,
// so the level comes back as the child left it and the next touch picks up nothing stale
class PlayAreaCancelTest : public PlayAreaFixture {
protected:
    void tripToTheBackground() {
        GameApplication app;
        app.applicationDidEnterBackground();
        harness_.advance(1);
        app.applicationWillEnterForeground();
    }
};

TEST_F(PlayAreaCancelTest, AHeldPieceGoesHomeAndTheOthersShowAgain) {
    playToJigsaw(1);
    const int k = 2;
    const Vec2 home = play->pieceHomes[k];
    harness_.advanceUntil([&] { return !letterAt(grip(k)); }, 10);
    harness_.touchDown(grip(k));
    ASSERT_EQ(play->selectedPiece, k);
    harness_.touchMove({600, 300});
    EXPECT_FALSE(play->pieces[1]->isVisible());

    tripToTheBackground();
    EXPECT_EQ(play->selectedPiece, 0);
    for (int p = 1; p <= play->pieceCount; ++p) EXPECT_TRUE(play->pieces[p]->isVisible()) << p;
    harness_.advance(1);
    EXPECT_EQ(play->pieces[k]->getPosition(), home);
    EXPECT_TRUE(play->isPieceLoose(k));

    // The lift that comes after reaches nothing, and a new touch elsewhere moves nothing
    harness_.touchUp({600, 300});
    harness_.drag({900, 700}, {880, 690}, 3);
    EXPECT_EQ(play->pieces[k]->getPosition(), home);
    EXPECT_EQ(play->stepsDone, 0);
}

TEST_F(PlayAreaCancelTest, AHeldWordLetterWalksAgain) {
    playToJigsaw(1);
    const int k = waitForCatchableLetter();
    ASSERT_GT(k, 0);
    harness_.touchDown(centre(play->wordLetters[k]));
    ASSERT_EQ(play->touchMode, 2);
    harness_.touchMove({500, 500});

    tripToTheBackground();
    EXPECT_EQ(play->touchMode, 0);
    EXPECT_EQ(play->tappedLetter, 0);
    harness_.advance(1);
    EXPECT_EQ(animationOf(play->wordLetters[k]), "Walk");
    EXPECT_TRUE(play->isLetterFree(k));
}

TEST_F(PlayAreaCancelTest, TheHeldCharacterJumpsAgainWhereItWasLeft) {
    open(3);
    harness_.advanceFrames(2);
    harness_.touchDown(centre(play->alphaCharacter));
    ASSERT_EQ(play->touchMode, 1);
    harness_.touchMove({700, 500});
    harness_.audio().clear();

    tripToTheBackground();
    EXPECT_EQ(play->touchMode, 0);
    EXPECT_EQ(animationOf(play->alphaCharacter), "Jump");
    // Its looping chatter ends with the hold
    EXPECT_FALSE(audioCalls("stopAllEffects").empty());
    // A later drag starting elsewhere does not pull the character along
    harness_.drag({100, 700}, {300, 600}, 3);
    EXPECT_EQ(play->alphaCharacter->getPosition(), Vec2(700, 500));
}

}  // namespace

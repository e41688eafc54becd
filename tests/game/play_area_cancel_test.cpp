#include "engine/director/Director.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

// A trip to the background takes the touch away mid-drag: what it held is let go as at a lift,
// so the level comes back as the child left it and the next touch picks up nothing stale
class PlayAreaCancelTest : public PlayAreaFixture {
protected:
    void tripToTheBackground() {
        gameApplication()->applicationDidEnterBackground();
        harness_.advance(1);
        gameApplication()->applicationWillEnterForeground();
    }
};

TEST_F(PlayAreaCancelTest, AHeldPieceGoesHomeAndTheOthersShowAgain) {
    playToJigsaw(1);
    const int k = 2;
    const Vec2 home = play->view().pieceHome(k);
    harness_.advanceUntil([&] { return !letterAt(grip(k)); }, 10);
    harness_.touchDown(grip(k));
    ASSERT_EQ(play->view().heldPiece(), k);
    harness_.touchMove({600, 300});
    EXPECT_FALSE(play->view().piece(1)->isVisible());

    tripToTheBackground();
    EXPECT_EQ(play->view().heldPiece(), 0);
    for (int p = 1; p <= play->view().pieceCount(); ++p)
        EXPECT_TRUE(play->view().piece(p)->isVisible()) << p;
    harness_.advance(1);
    EXPECT_EQ(play->view().piece(k)->getPosition(), home);
    EXPECT_TRUE(play->view().isPieceLoose(k));

    // The lift that comes after reaches nothing, and a new touch elsewhere moves nothing
    harness_.touchUp({600, 300});
    harness_.drag({900, 700}, {880, 690}, 3);
    EXPECT_EQ(play->view().piece(k)->getPosition(), home);
    EXPECT_EQ(play->view().stepsDone(), 0);
}

TEST_F(PlayAreaCancelTest, AHeldWordLetterWalksAgain) {
    playToJigsaw(1);
    const int k = waitForCatchableLetter();
    ASSERT_GT(k, 0);
    harness_.touchDown(onInk(play->view().letter(k)));
    ASSERT_NE(play->view().heldLetter(), 0);
    harness_.touchMove({500, 500});

    tripToTheBackground();
    EXPECT_FALSE(play->view().holdsCharacter());
    EXPECT_EQ(play->view().heldLetter(), 0);
    EXPECT_EQ(play->view().heldLetter(), 0);
    harness_.advance(1);
    EXPECT_EQ(animationOf(play->view().letter(k)), "Walk");
    EXPECT_TRUE(play->view().isLetterLoose(k));
}

TEST_F(PlayAreaCancelTest, TheHeldCharacterJumpsAgainWhereItWasLeft) {
    open(3);
    harness_.advanceFrames(2);
    harness_.touchDown(onInk(play->view().character()));
    ASSERT_TRUE(play->view().holdsCharacter());
    harness_.touchMove({700, 500});
    harness_.audio().clear();

    tripToTheBackground();
    EXPECT_FALSE(play->view().holdsCharacter());
    EXPECT_EQ(play->view().heldLetter(), 0);
    EXPECT_EQ(animationOf(play->view().character()), "Jump");
    // Its looping chatter ends with the hold
    EXPECT_FALSE(audioCalls("stopAllEffects").empty());
    // A later drag starting elsewhere does not pull the character along
    harness_.drag({100, 700}, {300, 600}, 3);
    EXPECT_EQ(play->view().character()->getPosition(), Vec2(700, 500));
}

// A finger on the egg when the app leaves is no tap: only a lift cracks the shell
TEST_F(PlayAreaCancelTest, ATouchOnTheEggTakenAwayCracksNothing) {
    open(1);
    revealLetter();
    const int step = play->view().eggCrackStep();
    const Vec2 egg = centre(play->view().eggWrapper());
    harness_.audio().clear();
    harness_.touchDown(egg);
    tripToTheBackground();
    harness_.touchUp(egg);
    EXPECT_EQ(play->view().eggCrackStep(), step);
    EXPECT_FALSE(played("Eggcrek.mp3"));

    // The same spot tapped does crack it, so the wrapper was there to be tapped
    harness_.tap(egg);
    EXPECT_EQ(play->view().eggCrackStep(), step + 1);
    EXPECT_TRUE(played("Eggcrek.mp3"));
}

// The back key while the child drags opens the exit popup over the level: the drag is over, what
// was held is let go at once, and the finger still moving or lifting under the popup moves nothing
TEST_F(PlayAreaCancelTest, TheExitPopupOpeningLetsTheHeldCharacterGo) {
    open(3);
    harness_.advanceFrames(2);
    harness_.touchDown(onInk(play->view().character()));
    ASSERT_TRUE(play->view().holdsCharacter());
    harness_.touchMove({700, 500});

    harness_.keyRelease(KeyCode::Back);
    ASSERT_EQ(gameState().open_check, 1);
    EXPECT_FALSE(play->view().holdsCharacter());
    EXPECT_EQ(play->view().heldLetter(), 0);
    EXPECT_EQ(animationOf(play->view().character()), "Jump");
    harness_.touchMove({300, 300});
    harness_.touchUp({300, 300});
    EXPECT_EQ(play->view().character()->getPosition(), Vec2(700, 500));
}

TEST_F(PlayAreaCancelTest, TheExitPopupOpeningLetsTheHeldPieceGoHome) {
    playToJigsaw(1);
    const int k = 3;
    const Vec2 home = play->view().pieceHome(k);
    harness_.advanceUntil([&] { return !letterAt(grip(k)); }, 10);
    harness_.touchDown(grip(k));
    ASSERT_EQ(play->view().heldPiece(), k);
    harness_.touchMove({600, 300});

    harness_.keyRelease(KeyCode::Back);
    ASSERT_EQ(gameState().open_check, 1);
    EXPECT_EQ(play->view().heldPiece(), 0);
    for (int p = 1; p <= play->view().pieceCount(); ++p)
        EXPECT_TRUE(play->view().piece(p)->isVisible()) << p;
    harness_.touchMove({200, 200});
    harness_.touchUp({200, 200});
    EXPECT_EQ(play->view().piece(k)->getPosition(), Vec2(600, 300));

    // Once the popup is answered No the game moves on and the piece is back where it lives
    harness_.tap({850, 400});
    harness_.advance(1);
    EXPECT_EQ(play->view().piece(k)->getPosition(), home);
    EXPECT_TRUE(play->view().isPieceLoose(k));
    EXPECT_EQ(play->view().stepsDone(), 0);
}

}  // namespace

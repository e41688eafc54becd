/*
 * Plays level 1 through, pieces first and letters second, checks that the steps add up to the
 * scene's total, and expects the popup 14 s later.
 */
#include "engine/director/Director.h"
#include "game/PopupClass.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaLevelTest : public PlayAreaFixture {};

TEST_F(PlayAreaLevelTest, AppleToTheFinale) {
    playToJigsaw(1);
    for (int k = 1; k <= play->pieceCount; ++k) EXPECT_TRUE(play->isPieceLoose(k)) << k;
    placeAllPieces();
    EXPECT_EQ(play->stepsDone, play->pieceCount);
    placeAllLetters();
    EXPECT_EQ(play->stepsDone, play->stepsTotal);
    harness_.advance(14);
    EXPECT_NE(screen<PopupClass>(), nullptr);
}

}  // namespace

#include "apps/monkey/GameInvariants.h"
#include "tests/game/PlayAreaFixture.h"

namespace {

class GameInvariantsTest : public PlayAreaFixture {};

// The monkey counts a level's finales from the level's own view: one holds, a second in the same
// level breaks the rule, and a new level counts its own while the total keeps them all
TEST_F(GameInvariantsTest, OneFinaleALevelAtMost) {
    GameInvariants invariants;
    playToJigsaw(2);
    invariants.sceneChanged(harness_.runningScene());
    placeAllPieces();
    placeAllLetters();
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 0);
    // The read-out sets the finale going half a second after the last step
    harness_.advance(0.6);
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 1);

    play->SoundRUnaction(0);
    EXPECT_EQ(invariants.check(), "the finale began 2 times in one level");
    EXPECT_EQ(invariants.finalesSeen(), 2);

    playToJigsaw(2);
    invariants.sceneChanged(harness_.runningScene());
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 2);
    placeAllPieces();
    placeAllLetters();
    harness_.advance(0.6);
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 3);

    open(3);
    invariants.sceneChanged(harness_.runningScene());
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 3);
}

}  // namespace

#include "apps/monkey/GameInvariants.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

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

// A fade away from the level cut short by the next screen ends at once and takes the level with
// it; the count stays what it was and nothing reads the level again
TEST_F(GameInvariantsTest, ALevelGoneInAFadeCutShortIsNotReadAgain) {
    GameInvariants invariants;
    Director* director = Director::getInstance();
    director->setSceneChangeCallback([&](Scene* scene) { invariants.sceneChanged(scene); });
    playToJigsaw(2);
    placeAllPieces();
    placeAllLetters();
    harness_.advance(0.6);
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 1);

    director->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    harness_.advanceFrames(2);
    EXPECT_EQ(invariants.check(), "");
    EXPECT_EQ(invariants.finalesSeen(), 1) << "the level read while it fades away";
    director->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    for (int frame = 0; frame < 40; ++frame) {
        harness_.advanceFrames(1);
        EXPECT_EQ(invariants.check(), "") << frame;
        EXPECT_EQ(invariants.finalesSeen(), 1) << frame;
    }
    director->setSceneChangeCallback(nullptr);
}

}  // namespace

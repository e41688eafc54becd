#include <algorithm>
#include <string>
#include <vector>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"
#include "apps/autoplay/LevelPlayer.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

// A window twice the design size, so points that skip the GL view's conversion land wrong
class FingerTest : public ::testing::Test {
protected:
    FingerTest() : harness_(options()) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            record("down", t->getLocation());
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { record("move", t->getLocation()); };
        touches->onTouchEnded = [this](Touch* t, Event*) { record("up", t->getLocation()); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode, Event*) { events.push_back({"press", {}, frame()}); };
        keys->onKeyReleased = [this](KeyCode, Event*) {
            events.push_back({"release", {}, frame()});
        };
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, layer);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, layer);
        harness_.runScene(scene);
    }

    static TestHarness::Options options() {
        TestHarness::Options o;
        o.frameSize = {2048, 1536};
        return o;
    }

    struct Seen {
        std::string what;
        Vec2 at;
        uint64_t frame;
    };

    static uint64_t frame() { return Director::getInstance()->getTotalFrames(); }
    void record(const char* what, Vec2 at) { events.push_back({what, at, frame()}); }

    // Steps the finger after each frame, as the runner's frame callback does
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            finger.step(harness_.time());
            harness_.advanceFrames(1);
        }
    }

    static void expectNear(Vec2 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
    }

    TestHarness harness_;
    Finger finger;
    std::vector<Seen> events;
};

TEST_F(FingerTest, StrokesArriveInDesignPointsOneEventAFrame) {
    finger.tap({100, 200}, 2);
    finger.drag({300, 300}, {500, 100}, 4);
    finger.pressBack();
    play(20);
    EXPECT_TRUE(finger.isIdle());

    const std::vector<std::string> kinds = {"down", "up",   "down", "move",  "move",
                                            "move", "move", "up",   "press", "release"};
    ASSERT_EQ(events.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(events[i].what, kinds[i]) << i;
        if (i > 0) {
            EXPECT_GT(events[i].frame, events[i - 1].frame) << "two events in a frame at " << i;
        }
    }
    // The tap is held for its frames
    EXPECT_EQ(events[1].frame - events[0].frame, 2u);
    expectNear(events[0].at, {100, 200});
    expectNear(events[1].at, {100, 200});
    expectNear(events[2].at, {300, 300});
    expectNear(events[3].at, {350, 250});
    expectNear(events[6].at, {500, 100});
    expectNear(events[7].at, {500, 100});
}

TEST_F(FingerTest, ADragFollowsAMovingTargetAndRestsInGameTime) {
    Vec2 target(400, 400);
    finger.drag(
        {0, 400}, [&] { return target; }, 2);
    finger.rest(0.5);
    finger.tap({10, 10}, 1);
    // Down, then the first move halfway to where the target is now
    play(2);
    target = {800, 400};
    play(3);
    ASSERT_GE(events.size(), 4u);
    expectNear(events[1].at, {200, 400});
    expectNear(events[2].at, {800, 400});
    expectNear(events[3].at, {800, 400});

    const uint64_t lifted = events[3].frame;
    play(60);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[4].what, "down");
    // Half a second of frames, give or take the frame the rest begins in
    EXPECT_NEAR(double(events[4].frame - lifted), 30, 2);
}

// The level player on its own in the play scene: it must bring every kind of letter to its finale
// through touches alone, telling the phases in the order a child sees them
class LevelPlayerTest : public PlayAreaFixture {};

TEST_F(LevelPlayerTest, PlaysLevelsToTheirFinale) {
    // B's character rides above the finger, N has two pieces, O twelve, ELEPHANT eight letters
    // with an A that walks the other way, ZEBRA a word that ends the alphabet
    for (int letter : {2, 14, 15, 5, 26}) {
        SCOPED_TRACE(letter);
        open(letter);
        const std::vector<std::string> phases = playWithLevelPlayer(uint64_t(letter));
        ASSERT_EQ(phases.size(), 5u);
        EXPECT_TRUE(play->view().isFinished());
        auto at = [&](const char* name) {
            return std::find(phases.begin(), phases.end(), name) - phases.begin();
        };
        EXPECT_EQ(at("character-placed"), 0);
        EXPECT_EQ(at("egg-open"), 1);
        EXPECT_LT(at("pieces-done"), 4);
        EXPECT_LT(at("letters-done"), 4);
        EXPECT_EQ(at("finale"), 4);
    }
}

}  // namespace

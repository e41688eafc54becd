/*
 * Runs timers on a layer in simulated time and checks how often and when they fire. The fixture
 * puts a Counter into a running scene; a test schedules its callbacks and then moves time on,
 * either through the harness, in frames of a sixtieth of a second, or by one director tick of a
 * length it picks. The scene has to be running first, since the timers of a node off stage wait.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

class Counter : public Layer {
public:
    static Counter* create() { return engine::create<Counter>(); }
    void tick(float) {
        ++fired;
        // Keeps the moment of each firing, so a test can check for drift as well as for the count.
        times.push_back(Director::getInstance()->getTotalTime());
    }
    void other(float) { ++otherFired; }
    int fired = 0;
    int otherFired = 0;
    std::vector<double> times;
};

struct SchedulerTest : ::testing::Test {
    TestHarness harness;
    Counter* counter = nullptr;
    void SetUp() override {
        Scene* scene = Scene::create();
        counter = Counter::create();
        scene->addChild(counter);
        harness.runScene(scene);
    }
};

TEST_F(SchedulerTest, ShortIntervalFiresOnItsGridWithoutLosingTicks) {
    // 0.05 s is three frames, so one second holds 20 firings.
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.05f);
    harness.advance(1.0);
    EXPECT_EQ(counter->fired, 20);
}

TEST_F(SchedulerTest, LongFrameCatchesUpEveryPeriod) {
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.1f);
    // One long frame covers the periods ending at 0.1 and 0.2, hence two firings. The 0.05 s left
    // over is kept: with the next 0.06 s it passes 0.3, which gives the third.
    Director::getInstance()->tick(0.25);
    EXPECT_EQ(counter->fired, 2);
    Director::getInstance()->tick(0.06);
    EXPECT_EQ(counter->fired, 3);
}

TEST_F(SchedulerTest, FiveSecondTimerStaysOnGridForAnHour) {
    double start = harness.time();
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 5.0f);
    harness.advance(3600.0);
    ASSERT_EQ(counter->fired, 720);
    // 3600 / 5 is 720 firings. A small error made at each of them would have added up 720 times by
    // the last, which must still lie within one frame of the hour.
    EXPECT_NEAR(counter->times.back() - start, 3600.0, TestHarness::kFrame);
}

TEST_F(SchedulerTest, SchedulingTheSameCallbackTwiceKeepsOneTimer) {
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.5f);
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.5f);
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::other), 0.5f);
    harness.advance(1.0);
    EXPECT_EQ(counter->fired, 2);
    EXPECT_EQ(counter->otherFired, 2);
}

TEST_F(SchedulerTest, ReschedulingUpdatesTheInterval) {
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 1.0f);
    harness.advance(0.5);
    // The half second already waited is not paid out in the shorter interval, which would make ten
    // firings; only the 0.5 s that follows counts, as five periods of 0.1 s.
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.1f);
    harness.advance(0.5);
    EXPECT_EQ(counter->fired, 5);
}

TEST_F(SchedulerTest, OnceAndRepeatCountsAndDelay) {
    counter->scheduleOnce(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.7f);
    // Repeat 2 means three firings: at the delay, then every interval
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::other), 0.2f, 2, 1.0f);
    // 0.7 s is frame 42
    harness.advanceFrames(41);
    EXPECT_EQ(counter->fired, 0);
    harness.advanceFrames(1);
    EXPECT_EQ(counter->fired, 1);
    // 41 + 1 + 18 makes 60 frames, the 1.0 s delay. The other two firings follow at 1.2 and 1.4 s,
    // and the five seconds after that show that both timers have stopped.
    harness.advanceFrames(18);
    EXPECT_EQ(counter->otherFired, 1);
    harness.advance(5.0);
    EXPECT_EQ(counter->fired, 1);
    EXPECT_EQ(counter->otherFired, 3);
}

TEST_F(SchedulerTest, BadIntervalsActAsZero) {
    // An interval of zero means once a frame, so three frames give three firings, while the
    // one-shot timer still fires once.
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), -3.0f);
    counter->scheduleOnce(ENGINE_SCHEDULE_SELECTOR(Counter::other), std::nanf(""));
    harness.advanceFrames(3);
    EXPECT_EQ(counter->fired, 3);
    EXPECT_EQ(counter->otherFired, 1);
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWaitUntilItEnters) {
    RefPtr<Counter> offStage = Counter::create();
    offStage->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.5f);
    harness.advance(2.0);
    EXPECT_EQ(offStage->fired, 0);
    harness.runningScene()->addChild(offStage.get());
    harness.advance(0.5);
    EXPECT_EQ(offStage->fired, 1);
}

// A node taken off stage and kept for later stops its timers until it is back, where they go on
// from where they stood
TEST_F(SchedulerTest, TimersOfANodeTakenOffStageWaitUntilItIsBack) {
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.5f);
    harness.advance(0.25);
    RefPtr<Counter> kept(counter);
    // Without cleanup the timers stay on the node, and the reference taken above keeps it alive
    // without a parent.
    counter->removeFromParentAndCleanup(false);
    harness.advance(2.0);
    EXPECT_EQ(counter->fired, 0);
    harness.runningScene()->addChild(counter);
    // 0.25 s had passed before the removal, so 0.2 s more makes 0.45, short of the interval, and
    // the last 0.1 s takes it past 0.5. The two seconds away count for nothing.
    harness.advance(0.2);
    EXPECT_EQ(counter->fired, 0);
    harness.advance(0.1);
    EXPECT_EQ(counter->fired, 1);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleAndRemoveItsOwnNode) {
    counter->schedule(
        [this](float) {
            // Both calls come while the scheduler is still inside this timer, with a second timer
            // of the same node due in the same frame.
            counter->unscheduleAllCallbacks();
            counter->removeFromParent();
        },
        0.1f, "suicide");
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.1f);
    harness.advance(1.0);
    EXPECT_EQ(harness.runningScene()->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, PauseStopsTimersAndTheFirstDeltaAfterResumeIsZero) {
    counter->scheduleUpdate();
    counter->schedule(ENGINE_SCHEDULE_SELECTOR(Counter::tick), 0.1f);
    Director::getInstance()->pause();
    harness.advance(1.0);
    EXPECT_EQ(counter->fired, 0);
    Director::getInstance()->resume();
    // Half a second would be five periods, but the first tick after a resume counts as no time,
    // whatever its length.
    Director::getInstance()->tick(0.5);
    EXPECT_EQ(counter->fired, 0);
    harness.advance(0.1);
    EXPECT_EQ(counter->fired, 1);
}

}  // namespace

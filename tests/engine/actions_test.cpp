/*
 * Steps a test scene frame by frame and checks when actions start, stop, call back and end, and
 * what they leave on their node. A test typically adds a node to the harness's running scene,
 * gives it actions and advances by frames or seconds, while the engine steps the actions. Expected
 * times are mostly counted in frames, because an action ends at the first frame at or past its
 * duration, less a small slack. Two helper classes report what a plain node cannot:
 * RecordingAction logs its starts, stops and progress, and WatchedNode tells of its own
 * destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// The frame counts below take this as 1/60 s, so 60 frames make a second and 3600 * 60 an hour.
constexpr double kFrame = TestHarness::kFrame;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Goes into the logged event texts, so a test can check the frame of an event and not just the
// order.
uint64_t frameNow() {
    return Director::getInstance()->getTotalFrames();
}

// A timed action written the way game code writes one (the game's sound action): it overrides
// start, stop, update, clone and reverse and records when each is called
class RecordingAction : public ActionInterval {
public:
    // Kept by the test, outside the action, so it can still be read after the engine has let the
    // action go. It must outlive every action that points to it.
    struct Log {
        std::vector<std::string> events;
        std::vector<float> progress;
    };

    // The new action goes to the autorelease pool, so it lives on only if a node or an enclosing
    // action retains it.
    static RecordingAction* create(float duration, Log* log) {
        auto* action = new RecordingAction;
        action->initWithDuration(duration);
        action->log_ = log;
        action->autorelease();
        return action;
    }
    // The copy writes to the same log, so events of a clone still reach the test that owns the
    // log.
    RecordingAction* clone() const override { return create(duration_, log_); }
    RecordingAction* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->events.push_back("start@" + std::to_string(frameNow()));
    }
    // A stop is noted both when the action finishes and when it is cut short. What tells the two
    // apart is the last progress value, which is 1 only for a finished action.
    void stop() override {
        ActionInterval::stop();
        log_->events.push_back("stop@" + std::to_string(frameNow()));
    }
    void update(float progress) override { log_->progress.push_back(progress); }

private:
    Log* log_ = nullptr;
};

// Tells when it is destroyed, to check what a call-back that removes its node leaves behind
class WatchedNode : public Node {
public:
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode;
        // The flag must outlive the node, because the destructor writes through this pointer.
        node->destroyed_ = destroyed;
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

class ActionsTest : public ::testing::Test {
protected:
    // The scene has to be running before any test adds a node: addNode attaches to it, and the
    // actions of a node off stage do not advance.
    ActionsTest() { harness.runScene(Scene::create()); }

    Node* addNode(Vec2 position = {}) {
        Node* node = Node::create();
        node->setPosition(position);
        harness.runningScene()->addChild(node);
        return node;
    }

    // Frames stepped until the node runs no action, or -1 when it still runs after the limit
    int framesUntilIdle(Node* node, int limit = 100000) {
        // A frame is stepped before the first look, so the smallest answer is 1, even for an
        // action that takes no time.
        for (int frames = 1; frames <= limit; ++frames) {
            harness.advanceFrames(1);
            if (node->getNumberOfRunningActions() == 0) return frames;
        }
        return -1;
    }

    // The first frame at or past the time, counting the slack allowed for float durations
    static int frameAtOrPast(double seconds) {
        // 0.25 s gives 15 frames. 0.1f is stored as slightly more than 0.1, so without the slack
        // its 6 frames would be rounded up to 7.
        return static_cast<int>(std::ceil((seconds - kTimeEpsilon) / kFrame));
    }

    TestHarness harness;
};

TEST_F(ActionsTest, ActionEndsAtTheFirstFrameAtOrPastItsDuration) {
    // Negative and NaN durations act as 0: done at the first frame, at the end value
    for (float duration : {1.0f, 0.25f, 0.9f, 2.27f, 0.0167f, 0.0f, -1.0f, kNaN}) {
        SCOPED_TRACE(duration);
        Node* node = addNode({10, 20});
        node->runAction(MoveTo::create(duration, {110, -20}));
        // For a duration of 0 or less the formula gives 0 or a negative number, but the action
        // still needs one stepped frame to reach its end, hence the minimum of 1.
        int expected = std::max(1, frameAtOrPast(std::isnan(duration) ? 0 : duration));
        EXPECT_EQ(framesUntilIdle(node), expected);
        EXPECT_EQ(node->getPosition(), Vec2(110, -20));
    }
    EXPECT_EQ(DelayTime::create(-3)->getDuration(), 0);
    EXPECT_EQ(DelayTime::create(kNaN)->getDuration(), 0);
}

TEST_F(ActionsTest, LongSequencesCarryTheTimeLeftOverWithoutDrift) {
    // 0.0167 s ends within the slack of one frame each time; dropping that slack would end the
    // chain two frames early, rounding it away would end it late
    for (float step : {0.1f, 0.0167f, 0.05f, 0.37f}) {
        SCOPED_TRACE(step);
        Node* node = addNode();
        std::vector<FiniteTimeAction*> steps;
        double total = 0;
        for (int i = 0; i < 1000; ++i) {
            steps.push_back(MoveBy::create(step, {1, 0}));
            // Added up in double from the float step, so total includes the float error of each
            // step, as the chain itself does.
            total += step;
        }
        double endedAt = -1;
        steps.push_back(CallFunc::create([&] { endedAt = harness.time(); }));
        double start = harness.time();
        node->runAction(Sequence::create(steps));
        EXPECT_EQ(framesUntilIdle(node), frameAtOrPast(total));
        EXPECT_GE(endedAt - start, total - kTimeEpsilon);
        EXPECT_LT(endedAt - start, total + kFrame);
        // Whole numbers of this size are exact in a float, so one step lost or run twice among the
        // 1000 would show.
        EXPECT_EQ(node->getPositionX(), 1000);
    }
}

TEST_F(ActionsTest, ForeverRepeatingPairKeepsItsPhaseForAnHour) {
    // The game's decorations repeat either for ever or 4294967295 times
    for (bool forever : {true, false}) {
        SCOPED_TRACE(forever);
        Node* node = addNode();
        int cycles = 0;
        // One cycle lasts 2 s: up to scale 2, back to 1, then the count. An hour therefore holds
        // 3600 / 2 = 1800 cycles and ends exactly where a cycle ends.
        auto* pair = Sequence::create(ScaleTo::create(1, 2), ScaleTo::create(1, 1),
                                      CallFunc::create([&] { ++cycles; }), nullptr);
        node->runAction(forever ? static_cast<Action*>(RepeatForever::create(pair))
                                : Repeat::create(pair, 4294967295u));
        harness.advanceFrames(3600 * 60);
        EXPECT_EQ(cycles, 1800);
        EXPECT_NEAR(node->getScale(), 1.0f, 1e-4);
        // Half a second into the next cycle the scale is halfway from 1 to 2. Sixty frames later
        // it is halfway back, which is 1.5 again, so a drifting phase would miss at least one of
        // the two.
        harness.advanceFrames(30);
        EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
        harness.advanceFrames(60);
        EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        node->stopAllActions();
    }
}

TEST_F(ActionsTest, RepeatCountsEveryRunUpToTheLargestCount) {
    // This is the largest count 32 unsigned bits can hold, and a signed one would turn it
    // negative. The total is about 8.6e9 s, which a float cannot hold exactly, so the tolerance
    // grows with it to about 859.
    auto* huge = Repeat::create(DelayTime::create(2), 4294967295u);
    EXPECT_EQ(huge->getTimes(), 4294967295u);
    EXPECT_NEAR(huge->getDuration(), 2.0 * 4294967295.0, 2.0 * 4294967295.0 * 1e-7);

    Node* node = addNode();
    std::vector<double> times;
    // Runs shorter than a frame: several per frame, each on its exact time
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.005f),
                         CallFunc::create([&] { times.push_back(harness.time()); }), nullptr),
        100));
    // 0.25 / 0.005 = 50 runs, more than three to a frame. The other 50 take another 0.25 s, which
    // is 15 frames.
    harness.advance(0.25);
    EXPECT_EQ(times.size(), 50u);
    EXPECT_EQ(framesUntilIdle(node), 15);
    EXPECT_EQ(times.size(), 100u);
}

TEST_F(ActionsTest, ZeroTimeBodiesRunOnceAFrameInsteadOfHanging) {
    struct Case {
        const char* name;
        // Builds the action around the counter of its round, so that no case shares calls with
        // another.
        std::function<Action*(std::function<void()>)> make;
        int framesRun;
        int expectedCalls;
    };
    // A counted repeat of a body without duration makes its 3 runs and ends. An endless one makes
    // a single run per frame, 10 in 10 frames, because such a body never uses up the frame's time
    // and looping until it did would hang. A delay of 1e-6 s is short enough to be treated the
    // same way.
    const std::vector<Case> cases = {
        {"repeat of a call", [](auto call) { return Repeat::create(CallFunc::create(call), 3); },
         10, 3},
        {"forever call", [](auto call) { return RepeatForever::create(CallFunc::create(call)); },
         10, 10},
        {"forever zero sequence",
         [](auto call) {
             return RepeatForever::create(
                 Sequence::create(DelayTime::create(0), CallFunc::create(call), nullptr));
         },
         10, 10},
        {"forever sub-epsilon delay",
         [](auto call) {
             return RepeatForever::create(
                 Sequence::create(DelayTime::create(1e-6f), CallFunc::create(call), nullptr));
         },
         10, 10},
        {"no runs", [](auto call) { return Repeat::create(CallFunc::create(call), 0); }, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        int calls = 0;
        node->runAction(c.make([&] { ++calls; }));
        harness.advanceFrames(c.framesRun);
        EXPECT_EQ(calls, c.expectedCalls);
        // The endless cases do not end by themselves, and their call-back refers to calls, a local
        // of this round, so they have to be stopped before it goes out of scope.
        node->stopAllActions();
    }
}

TEST_F(ActionsTest, InstantStepsRunAtOnceInOrderWithinTheFrame) {
    Node* node = addNode({5, 5});
    std::vector<std::string> log;
    auto note = [&](const std::string& what) {
        // The text is captured by value because the call-back runs after note has returned; the
        // log belongs to the test and is still there.
        return CallFunc::create(
            [&log, what] { log.push_back(what + "@" + std::to_string(frameNow())); });
    };
    // The sequence is added between two frames, so its first steps run in the next one.
    uint64_t first = frameNow() + 1;
    node->runAction(Sequence::create(
        note("a"), Place::create({50, 60}), Hide::create(), note("b"), DelayTime::create(0.5f),
        note("c"), Show::create(), MoveBy::create(0.25f, {10, 0}), note("d"),
        CallFuncN::create([&](Node* n) { log.push_back(n == node ? "node" : "other"); }), nullptr));
    harness.advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(50, 60));
    EXPECT_FALSE(node->isVisible());
    harness.advance(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(60, 60));
    auto at = [&](const char* what, uint64_t frame) {
        return what + std::string("@") + std::to_string(frame);
    };
    // The delay of 0.5 s takes 30 frames and counts frame first as its first, so c comes at first
    // + 29. The move of 0.25 s adds 15 frames, which puts d at first + 44.
    EXPECT_EQ(log, (std::vector<std::string>{at("a", first), at("b", first), at("c", first + 29),
                                             at("d", first + 44), "node"}));
}

TEST_F(ActionsTest, TweensLandExactlyOnTheirEnds) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        // The checks compare with ==, so an end value that is only approached, with some rounding
        // left in it, fails.
        std::function<bool(Node*)> landed;
    };
    // Relative ends follow from the start values set in the loop: position (38, 320), scale 0.5,
    // rotation 10 and opacity 100. Moving by (0.5, 150) ends at (38.5, 470), scaling by 2 and 3 at
    // 1 and 1.5, and turning by 725 at 735, which is not wrapped to 15.
    const std::vector<Case> cases = {
        {"move to",
         [] {
             return MoveTo::create(0.7f, {123.4f, -5.6f});
         },
         [](Node* n) { return n->getPosition() == Vec2(123.4f, -5.6f); }},
        {"move by",
         [] {
             return MoveBy::create(0.3f, {0.5f, 150});
         },
         [](Node* n) { return n->getPosition() == Vec2(38.5f, 470); }},
        {"jump to",
         [] {
             return JumpTo::create(0.5f, {10, 20}, 30, 3);
         },
         [](Node* n) { return n->getPosition() == Vec2(10, 20); }},
        {"jump in place",
         [] {
             return JumpBy::create(0.3f, {0, 0}, 20, 1);
         },
         [](Node* n) { return n->getPosition() == Vec2(38, 320); }},
        {"scale to", [] { return ScaleTo::create(0.9f, 0.8f); },
         [](Node* n) { return n->getScaleX() == 0.8f && n->getScaleY() == 0.8f; }},
        {"scale to x y", [] { return ScaleTo::create(0.3f, 1.3f, -1); },
         [](Node* n) { return n->getScaleX() == 1.3f && n->getScaleY() == -1; }},
        {"scale by", [] { return ScaleBy::create(0.5f, 2, 3); },
         [](Node* n) { return n->getScaleX() == 1 && n->getScaleY() == 1.5f; }},
        {"rotate to", [] { return RotateTo::create(0.5f, -40); },
         [](Node* n) { return n->getRotation() == -40; }},
        {"rotate by", [] { return RotateBy::create(0.5f, 725); },
         [](Node* n) { return n->getRotation() == 735; }},
        {"fade to", [] { return FadeTo::create(0.4f, 254); },
         [](Node* n) { return n->getOpacity() == 254; }},
        {"fade out", [] { return FadeOut::create(0.4f); },
         [](Node* n) { return n->getOpacity() == 0; }},
        {"fade in", [] { return FadeIn::create(0.4f); },
         [](Node* n) { return n->getOpacity() == 255; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode({38, 320});
        node->setScale(0.5f);
        node->setRotation(10);
        node->setOpacity(100);
        node->runAction(c.make());
        framesUntilIdle(node);
        EXPECT_TRUE(c.landed(node));
    }
}

TEST_F(ActionsTest, TweensPassThroughTheirMiddles) {
    Node* node = addNode({0, 0});
    node->setOpacity(0);
    node->runAction(Spawn::create(JumpBy::create(1, {100, 0}, 20, 2), FadeIn::create(1),
                                  ScaleTo::create(0.5f, 3), nullptr));
    harness.advanceFrames(15);
    // A quarter of the way: the top of the first jump
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
    // A quarter of 255 is 63.75, which rounds to 64 where truncation would give 63. The scale has
    // only 0.5 s to run, so it is already halfway from 1 to 3.
    EXPECT_EQ(node->getOpacity(), 64);
    EXPECT_NEAR(node->getScale(), 2, 1e-5);
    harness.advanceFrames(15);
    // Half the time is one whole jump of the two, so the node is back on the ground.
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    // 127.5 rounds up
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getScale(), 3);
    harness.advanceFrames(1);
    // 31 / 60 * 255 = 131.75, rounded to 132.
    EXPECT_EQ(node->getOpacity(), 132);
}

TEST_F(ActionsTest, RotateToTurnsTheShortWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // The turn is the difference brought to within half a circle either way. From 350 to 10 it is
    // +20, which passes 360, and from 0 to 270 it is -90, so halfway is -45. From 720, which faces
    // the same way as 0, it is +90.
    for (Case c : {Case{350, 10, 0}, Case{10, 350, 0}, Case{-170, 170, -180}, Case{0, 270, -45},
                   Case{720, 90, 45}}) {
        SCOPED_TRACE(c.from);
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        harness.advanceFrames(30);
        // std::remainder gives a difference between -180 and 180, so a rotation of 360 matches the
        // expected 0.
        EXPECT_NEAR(std::remainder(node->getRotation() - c.halfway, 360.0f), 0, 1e-3);
        harness.advanceFrames(30);
        // At the end the rotation is the target as written: 10 after starting at 350, not 370.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionsTest, RelativeActionsRunningTogetherAddUp) {
    Node* node = addNode({100, 100});
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(1, {0, 50}));
    node->runAction(MoveBy::create(0.5f, {20, 0}));
    node->runAction(JumpBy::create(1, {-10, 0}, 40, 1));
    node->runAction(RotateBy::create(1, 90));
    node->runAction(RotateBy::create(0.5f, -30));
    // Both scalings start from 1, so their changes are +1 and +2. Multiplying them together would
    // end at 6 instead.
    node->runAction(ScaleBy::create(1, 2));
    node->runAction(ScaleBy::create(1, 3));
    harness.advanceFrames(30);
    // Halfway, the first move has given 50, the short one all of its 20 and the jump -5. In y the
    // second move has given 25 and the jump is at its top of 40.
    EXPECT_NEAR(node->getPositionX(), 100 + 50 + 20 - 5, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100 + 25 + 40, 1e-3);
    EXPECT_NEAR(node->getRotation(), 45 - 30, 1e-3);
    harness.advanceFrames(30);
    // 100 + 100 + 20 - 10 = 210. In y the jump has landed, which leaves 100 + 50.
    EXPECT_NEAR(node->getPositionX(), 210, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 150, 1e-3);
    EXPECT_NEAR(node->getRotation(), 60, 1e-3);
    // Each adds its change: 1 + 1 + 2
    EXPECT_NEAR(node->getScale(), 4, 1e-5);

    // A move also keeps what the game does to the node meanwhile, like a drag
    Node* dragged = addNode({0, 0});
    dragged->runAction(MoveBy::create(1, {60, 0}));
    harness.advanceFrames(30);
    dragged->setPosition(dragged->getPosition() + Vec2(0, 200));
    harness.advanceFrames(30);
    // The move adds its change to the position it finds. Had it worked from the position it
    // started at, the next frame would have thrown away the 200.
    EXPECT_EQ(dragged->getPosition(), Vec2(60, 200));
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAndStopsEachAtItsEnd) {
    Node* node = addNode({0, 0});
    RecordingAction::Log shortLog;
    uint64_t first = frameNow() + 1;
    double endedAt = -1;
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(1, {100, 0}), RecordingAction::create(0.5f, &shortLog),
                      ScaleTo::create(0.25f, 2), nullptr),
        CallFunc::create([&] { endedAt = harness.time(); }), nullptr));
    double start = harness.time();
    harness.advanceFrames(30);
    // 0.5 s is 30 frames and first is one of them, so the stop falls in first + 29. It must not
    // wait for the longer move beside it.
    EXPECT_EQ(shortLog.events, (std::vector<std::string>{"start@" + std::to_string(first),
                                                         "stop@" + std::to_string(first + 29)}));
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(endedAt - start, 1, 1e-9);
}

TEST_F(ActionsTest, SubclassStartsAndStopsOnceWhereverItRuns) {
    struct Case {
        const char* name;
        std::function<Action*(RecordingAction*)> wrap;
        int startFrame, stopFrame;
    };
    // The two numbers are frames after the action was added. In the delayed case the delay ends in
    // frame 30, the recorder starts in that same frame, and its one second ends in frame 90.
    const std::vector<Case> cases = {
        {"alone", [](RecordingAction* a) -> Action* { return a; }, 0, 60},
        {"after a delay in a sequence",
         [](RecordingAction* a) -> Action* {
             return Sequence::create(DelayTime::create(0.5f), a, DelayTime::create(1), nullptr);
         },
         30, 90},
        {"in a spawn",
         [](RecordingAction* a) -> Action* {
             return Spawn::create(a, DelayTime::create(2), nullptr);
         },
         0, 60},
        {"eased", [](RecordingAction* a) -> Action* { return EaseSineOut::create(a); }, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        RecordingAction::Log log;
        // Started when it runs: at once alone, at its first frame inside a sequence
        uint64_t added = frameNow();
        node->runAction(c.wrap(RecordingAction::create(1, &log)));
        harness.advance(3);
        EXPECT_EQ(log.events,
                  (std::vector<std::string>{"start@" + std::to_string(added + c.startFrame),
                                            "stop@" + std::to_string(added + c.stopFrame)}));
        // Calling back() on an empty vector is undefined, so the test stops here if there was no
        // update.
        ASSERT_FALSE(log.progress.empty());
        EXPECT_EQ(log.progress.back(), 1.0f);
    }

    // Stopped with its node's actions half way: stopped once, never finished
    Node* node = addNode();
    RecordingAction::Log log;
    // The body lasts 1 s, so after 90 frames the first run is over and the second is half done.
    // That makes start, stop, start, and a last stop from stopAllActions: 4 events. Neither the
    // second stopAllActions nor the 60 further frames may add one.
    node->runAction(Repeat::create(Sequence::create(RecordingAction::create(1, &log), nullptr), 3));
    harness.advanceFrames(90);
    node->stopAllActions();
    node->stopAllActions();
    harness.advanceFrames(60);
    EXPECT_EQ(log.events.size(), 4u);
    // rfind with position 0 looks only at the beginning of the text, so a result of 0 means that
    // it starts with "stop@".
    EXPECT_EQ(log.events.back().rfind("stop@", 0), 0u);
    EXPECT_LT(log.progress.back(), 1.0f);
}

TEST_F(ActionsTest, CallbacksMayRemoveTheirNodeOrStopEveryAction) {
    struct Case {
        const char* name;
        // Builds what runs on the node; the call-back given does the damage
        std::function<Action*(FiniteTimeAction* damage, FiniteTimeAction* after)> wrap;
    };
    const std::vector<Case> cases = {
        {"sequence",
         [](FiniteTimeAction* damage, FiniteTimeAction* after) -> Action* {
             return Sequence::create(DelayTime::create(0.1f), damage, after, nullptr);
         }},
        {"repeat of a spawn in a sequence",
         [](FiniteTimeAction* damage, FiniteTimeAction* after) -> Action* {
             return Repeat::create(Sequence::create(MoveBy::create(0.1f, {1, 0}),
                                                    Spawn::create(damage, after, nullptr), nullptr),
                                   5);
         }},
        {"forever",
         [](FiniteTimeAction* damage, FiniteTimeAction* after) -> Action* {
             return RepeatForever::create(Sequence::create(damage, after, nullptr));
         }},
        {"eased sequence",
         [](FiniteTimeAction* damage, FiniteTimeAction* after) -> Action* {
             return EaseInOut::create(
                 Sequence::create(MoveBy::create(0.2f, {5, 0}), damage, after, nullptr), 2);
         }},
    };
    enum class Damage { RemoveSelf, RemoveInCallback, StopAllOnNode, StopEverything };
    for (const Case& c : cases) {
        // Each nesting meets each kind of damage, since removing the node and stopping its actions
        // pull different things from under the step that is running.
        for (Damage damage : {Damage::RemoveSelf, Damage::RemoveInCallback, Damage::StopAllOnNode,
                              Damage::StopEverything}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(damage)));
            bool destroyed = false;
            Node* node = WatchedNode::create(&destroyed);
            harness.runningScene()->addChild(node);
            // A neighbour stepped after it in the same frame keeps running
            Node* neighbour = addNode();
            neighbour->runAction(MoveBy::create(1, {60, 0}));

            FiniteTimeAction* hit = nullptr;
            switch (damage) {
                case Damage::RemoveSelf:
                    hit = RemoveSelf::create();
                    break;
                case Damage::RemoveInCallback:
                    hit = CallFuncN::create([](Node* n) { n->removeFromParent(); });
                    break;
                case Damage::StopAllOnNode:
                    hit = CallFuncN::create([](Node* n) { n->stopAllActions(); });
                    break;
                case Damage::StopEverything:
                    hit = CallFunc::create(
                        [] { Director::getInstance()->getActionManager()->removeAllActions(); });
                    break;
            }
            RecordingAction::Log after;
            node->runAction(c.wrap(hit, RecordingAction::create(0.1f, &after)));
            harness.advance(1);
            // The step after the damage never runs; started beside it in a spawn, it is
            // stopped once
            EXPECT_TRUE(after.progress.empty());
            if (!after.events.empty()) {
                ASSERT_EQ(after.events.size(), 2u);
                EXPECT_EQ(after.events[1].rfind("stop@", 0), 0u);
            }
            bool removed = damage == Damage::RemoveSelf || damage == Damage::RemoveInCallback;
            // Removal has to free the node within the second that was stepped; a reference still
            // held by an action or the manager would leave the flag false.
            EXPECT_EQ(destroyed, removed);
            if (!removed) {
                EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
                node->removeFromParent();
            }
            // The neighbour's move lasts exactly the second that was stepped, so it is idle in
            // every case. Its position tells a finished move, at 60, from one cut short.
            EXPECT_EQ(neighbour->getNumberOfRunningActions(), 0u);
            if (damage == Damage::StopEverything)
                EXPECT_LT(neighbour->getPositionX(), 60);
            else
                EXPECT_EQ(neighbour->getPositionX(), 60);
            // Taken off the scene so that the next round starts without this one's nodes.
            neighbour->removeFromParent();
        }
    }
}

TEST_F(ActionsTest, EasedCompositesFollowTheCurveOverTheWhole) {
    Node* node = addNode({0, 0});
    // The curve is applied to the whole 2 s path, not to each move, so the checks below turn the
    // bent time back into a place on the path.
    auto* path =
        Sequence::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 100}), nullptr);
    node->runAction(EaseInOut::create(path, 2));
    // A quarter of the time is an eighth of the way with a quadratic in-out
    harness.advanceFrames(30);
    // An eighth of 2 s is 0.25 s, a quarter of the first move, and the second has not begun.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    harness.advanceFrames(30);
    // The curve is symmetric and crosses its middle at half the time, just where the first move
    // hands over to the second.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    harness.advanceFrames(30);
    // At three quarters of the time the curve stands at 1 - 1/8 = 0.875, which is 1.75 s of the
    // path and three quarters of the second move.
    EXPECT_NEAR(node->getPositionY(), 75, 1e-3);
    harness.advanceFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));

    // Linear over a repeat: runs in step with time, each run ending where it should
    Node* repeated = addNode({0, 0});
    repeated->runAction(EaseIn::create(Repeat::create(MoveBy::create(0.5f, {10, 0}), 4), 1));
    // 75 frames are 1.25 s, two and a half runs of 10 each, so x is 25. Of the 120 frames in all,
    // 45 are left.
    harness.advanceFrames(75);
    EXPECT_NEAR(repeated->getPositionX(), 25, 1e-3);
    EXPECT_EQ(framesUntilIdle(repeated), 45);
    EXPECT_EQ(repeated->getPositionX(), 40);

    // Over a spawn the shorter action keeps its share of the bent time
    Node* spawned = addNode({0, 0});
    spawned->runAction(EaseIn::create(
        Spawn::create(MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2), nullptr), 2));
    // Half the time squared is a quarter, 0.25 s of the spawn's one second. The move is then at
    // 25, and the scale, halfway through its own 0.5 s, at 1.5.
    harness.advanceFrames(30);
    EXPECT_NEAR(spawned->getPositionX(), 25, 1e-3);
    EXPECT_NEAR(spawned->getScale(), 1.5f, 1e-5);
    EXPECT_EQ(framesUntilIdle(spawned), 30);
    EXPECT_EQ(spawned->getPositionX(), 100);
    EXPECT_EQ(spawned->getScale(), 2);

    // A zero-time move eased with back-out is in place from the next frame on
    Node* page = addNode({0, 0});
    page->runAction(EaseBackOut::create(MoveTo::create(0, {-1024, 0})));
    // Back-out overshoots on its way, so only its end value gives exactly -1024, and an action
    // without duration has to go straight to that.
    harness.advanceFrames(1);
    EXPECT_EQ(page->getPosition(), Vec2(-1024, 0));
}

TEST_F(ActionsTest, CloneRunsTheSameAndReverseGoesBack) {
    RefPtr<Sequence> there =
        Sequence::create(MoveBy::create(0.5f, {30, 0}), JumpBy::create(0.5f, {0, 10}, 5, 2),
                         RotateBy::create(0.5f, 45), ScaleBy::create(0.5f, 2), nullptr);
    Node* a = addNode({1, 2});
    Node* b = addNode({1, 2});
    a->runAction(there.get());
    b->runAction(there->clone());
    // Held by a RefPtr because no node retains it yet, and an autoreleased action could be gone
    // after the 2 s that pass before it runs.
    RefPtr<Sequence> back = there->reverse();
    harness.advance(2);
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_EQ(a->getRotation(), b->getRotation());
    EXPECT_EQ(a->getScale(), 2);

    a->runAction(back.get());
    harness.advance(2);
    // The way back takes away each relative change, so the node returns to (1, 2), no rotation and
    // scale 1. The tolerances allow for rounding in the sums.
    EXPECT_NEAR(a->getPositionX(), 1, 1e-4);
    EXPECT_NEAR(a->getPositionY(), 2, 1e-4);
    EXPECT_NEAR(a->getRotation(), 0, 1e-4);
    EXPECT_NEAR(a->getScale(), 1, 1e-6);

    // Going somewhere absolute has no way back
    EXPECT_EQ(
        Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {0, 0}), nullptr)->reverse(),
        nullptr);
    // dynamic_cast gives null for any other type and for a null action, so these lines check which
    // kind of action comes back.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
}

// An action that pauses its own node (a call-back opening a popup over it) stops the node's other
// actions in that same frame; they go on once the node is resumed
TEST_F(ActionsTest, PausingTheNodeFromItsOwnActionStopsItsOtherActionsAtOnce) {
    Node* node = addNode();
    node->runAction(CallFunc::create([node] { node->pause(); }));
    node->runAction(MoveBy::create(1, {60, 0}));
    harness.advanceFrames(3);
    // The move covers 60 units in 60 frames, so a single step slipping through in the pausing
    // frame would show as 1. After the resume, one frame gives exactly that 1.
    EXPECT_EQ(node->getPositionX(), 0);
    node->resume();
    harness.advanceFrames(1);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
}

TEST_F(ActionsTest, ActionsWaitWhileTheirNodeIsOffStage) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.5f, {10, 0}));
    // A second passes, twice the move's duration, without using any of it up: once the node is on
    // the scene the move still takes its full 30 frames.
    harness.advance(1);
    EXPECT_EQ(node->getPositionX(), 0);
    harness.runningScene()->addChild(node);
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_EQ(node->getPositionX(), 10);
}

}  // namespace

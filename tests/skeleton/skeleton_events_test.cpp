#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationEvent.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Peck keys a tick at 0, at 0.5 a hit with its own int, float and string and a tick in the
// same instant, at 0.75 a hit with only its own string, and at its end (1 s) a plain hit. Idle
// turns the root, sway and nod the root and the tip; they fire nothing
const char* const kRig = R"({
  "bones": [{"name": "root"}, {"name": "tip", "parent": "root"}],
  "events": {"hit": {"int": 3, "float": 0.5, "string": "soft"}, "tick": {}},
  "animations": {
    "peck": {"events": [{"name": "tick"},
                        {"time": 0.5, "name": "hit", "int": 7, "float": 0.25, "string": "loud"},
                        {"time": 0.5, "name": "tick"},
                        {"time": 0.75, "name": "hit", "string": "quiet"},
                        {"time": 1, "name": "hit"}]},
    "idle": {"bones": {"root": {"rotate": [{"angle": 0}, {"time": 1, "angle": 10}]}}},
    "sway": {"bones": {"root": {"rotate": [{"angle": 20}, {"time": 1, "angle": 30}]},
                       "tip": {"rotate": [{"angle": 5}]}}},
    "nod": {"bones": {"root": {"rotate": [{"angle": -20}, {"time": 1, "angle": -30}]},
                      "tip": {"rotate": [{"angle": -5}]}}}
  }})";

std::string describe(TrackEventType type, const TrackEntry& entry, const AnimationEvent* event) {
    static const char* const kNames[] = {"start",    "interrupt", "end",
                                         "complete", "dispose",   "event"};
    std::ostringstream line;
    line << kNames[int(type)] << ' ' << entry.animation->name;
    if (event)
        line << ' ' << event->data->name << ' ' << event->intValue << ' ' << event->floatValue
             << " '" << event->stringValue << "' @" << event->time;
    return line.str();
}

// A skeleton and its animation state, with everything the state's listener hears
struct Rig {
    Rig() : data(fixtures::readSkeleton(kRig)), skeleton(data), state(data) {
        state.setListener(
            [this](TrackEventType type, TrackEntry& entry, const AnimationEvent* event) {
                heard.push_back(describe(type, entry, event));
            });
    }
    // One frame as a skeleton node runs it; what was heard during it
    Lines step(float delta) {
        heard.clear();
        state.update(delta);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        return heard;
    }

    std::shared_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
    Lines heard;
};

struct Frame {
    float delta;
    Lines heard;
};

void expectFrames(Rig& rig, const std::vector<Frame>& frames) {
    float time = 0;
    for (const Frame& frame : frames) {
        time += frame.delta;
        EXPECT_EQ(rig.step(frame.delta), frame.heard) << "in the frame ending at " << time;
    }
}

const std::string kTick0 = "event peck tick 0 0 '' @0";
const std::string kLoudHit = "event peck hit 7 0.25 'loud' @0.5";
const std::string kTick5 = "event peck tick 0 0 '' @0.5";
const std::string kQuietHit = "event peck hit 3 0.5 'quiet' @0.75";
const std::string kEndHit = "event peck hit 3 0.5 'soft' @1";

TEST(SkeletonEvents, EachKeyFiresOnceWhenTimeReachesItThenTheEntryCompletesAndStaysQuiet) {
    Rig rig;
    rig.state.setAnimation(0, "peck", false);
    expectFrames(rig, {
                          {0, {kTick0}},
                          {0, {}},
                          {0.25f, {}},
                          {0.25f, {kLoudHit, kTick5}},
                          {0, {}},
                          {0.25f, {kQuietHit}},
                          {0.25f, {kEndHit, "complete peck"}},
                          {0.25f, {}},
                          {0, {}},
                          {5, {}},
                      });
}

TEST(SkeletonEvents, AFrameSpanningSeveralKeysFiresThemAllInOrder) {
    Rig rig;
    rig.state.setAnimation(0, "peck", false);
    expectFrames(rig, {
                          {0.375f, {kTick0}},
                          {0.5f, {kLoudHit, kTick5, kQuietHit}},
                          {0.5f, {kEndHit, "complete peck"}},
                      });
}

TEST(SkeletonEvents, ALoopFiresItsKeysAgainEachTimeRoundIncludingTheFirstAndTheLast) {
    Rig rig;
    rig.state.setAnimation(0, "peck", true);
    // Frames of 0.375 s: the one from 0.375 to 0.75 spans the keys at 0.5, the next wraps
    // round past the end and the start, and 1.125 to 1.5 lands on 0.5 itself
    expectFrames(rig, {
                          {0, {kTick0}},
                          {0.375f, {}},
                          {0.375f, {kLoudHit, kTick5, kQuietHit}},
                          {0.375f, {kEndHit, "complete peck", kTick0}},
                          {0.375f, {kLoudHit, kTick5}},
                          {0.375f, {kQuietHit}},
                          {0.375f, {kEndHit, "complete peck", kTick0}},
                          {0, {}},
                          {0.25f, {kLoudHit, kTick5}},
                      });
}

TEST(SkeletonEvents, TheListenersHearEachEntryStartBeInterruptedAndEnd) {
    Rig rig;
    rig.state.setAnimation(0, "peck", false);
    TrackEntry* idle = rig.state.addAnimation(0, "idle", true, 0);
    // The queued entry's own listener, told before the state's
    idle->listener = [&](TrackEventType type, TrackEntry& entry, const AnimationEvent* event) {
        rig.heard.push_back("own " + describe(type, entry, event));
    };
    EXPECT_EQ(rig.heard, Lines{"start peck"});
    expectFrames(rig,
                 {
                     {0.5f, {kTick0, kLoudHit, kTick5}},
                     {0.5f, {kQuietHit, kEndHit, "complete peck"}},
                     // Peck showed its last frame; Idle takes over at once, without a fade
                     {0.5f, {"interrupt peck", "own start idle", "start idle"}},
                     // Peck is let go of once Idle was shown; Idle's first loop ends
                     {0.5f, {"end peck", "dispose peck", "own complete idle", "complete idle"}},
                     {0.5f, {}},
                 });
    rig.heard.clear();
    rig.state.setAnimation(0, "peck", false);
    EXPECT_EQ(rig.heard, (Lines{"own interrupt idle", "interrupt idle", "start peck"}));
    expectFrames(
        rig,
        {
            {0.25f, {kTick0}},
            {0.25f,
             {"own end idle", "end idle", "own dispose idle", "dispose idle", kLoudHit, kTick5}},
        });
    rig.heard.clear();
    rig.state.clearTracks();
    EXPECT_EQ(rig.heard, (Lines{"end peck", "dispose peck"}));
}

// Each entry fading out holds what the next one keys too, so both are still there when the
// last fade ends
TEST(SkeletonEvents, EveryEntryOfAChainOfCrossfadesEndsOnce) {
    Rig rig;
    rig.state.getData().defaultMix = 0.25f;
    rig.state.setAnimation(0, "idle", true);
    rig.step(1 / 16.0f);
    rig.state.setAnimation(0, "sway", true);
    rig.step(1 / 16.0f);
    rig.state.setAnimation(0, "nod", true);
    Lines all;
    for (int i = 0; i < 16; ++i) {
        Lines heard = rig.step(1 / 16.0f);
        all.insert(all.end(), heard.begin(), heard.end());
    }
    EXPECT_EQ(std::count(all.begin(), all.end(), "end idle"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "end sway"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "end nod"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "dispose idle"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "dispose sway"), 1);
    EXPECT_EQ(rig.state.getCurrent(0)->mixingFrom, nullptr);
    // Nod alone, one whole loop in
    EXPECT_NEAR(rig.skeleton.getBones()[0].rotation, -20, 1e-3f);
    EXPECT_NEAR(rig.skeleton.getBones()[1].rotation, -5, 1e-3f);
}

TEST(SkeletonEvents, AnEntryFadingOutFiresItsKeysOnlyBelowItsEventThreshold) {
    struct Case {
        float threshold;
        Lines heard;
    };
    // Peck goes from 0.375 to 0.5 in the first frame of the mix, half of it done
    const Case cases[] = {{0, {}}, {0.5f, {}}, {1, {kLoudHit, kTick5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold));
        Rig rig;
        ASSERT_TRUE(rig.state.getData().setMix("peck", "idle", 0.25f));
        TrackEntry* peck = rig.state.setAnimation(0, "peck", false);
        peck->eventThreshold = c.threshold;
        rig.step(0.375f);
        rig.state.setAnimation(0, "idle", false);
        EXPECT_EQ(rig.step(0.125f), c.heard);
    }
}

}  // namespace
}  // namespace engine

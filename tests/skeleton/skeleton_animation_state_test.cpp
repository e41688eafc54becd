#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.0f;

// Tap turns the bone to 30 in half a second, Jump lifts it to 40 in one, walk swings it to 10
// and back in 0.4 s, fade takes the slot's alpha from 1 to 0 in one, peck only fires two events
const char* const kActor = R"({
  "bones": [{"name": "b"}],
  "slots": [{"name": "s", "bone": "b", "attachment": "square"}],
  "skins": [{"name": "default", "attachments": {"s": {"square": {"width": 16, "height": 16}}}}],
  "animations": {
    "Tap": {"bones": {"b": {"rotate": [{"angle": 0}, {"time": 0.5, "angle": 30}]}}},
    "Jump": {"bones": {"b": {"translate": [{"y": 0}, {"time": 1, "y": 40}]}}},
    "walk": {"bones": {"b": {"rotate": [{"angle": 0}, {"time": 0.2, "angle": 10},
                                        {"time": 0.4, "angle": 0}]}}},
    "fade": {"slots": {"s": {"color": [{"color": "ffffffff"}, {"time": 1, "color": "ffffff00"}]}}},
    "peck": {"events": [{"time": 0.1, "name": "hit"}, {"time": 0.2, "name": "hit", "int": 9,
                         "string": "hard"}]}
  },
  "events": {"hit": {"int": 3, "float": 0.5, "string": "soft"}}})";

class SkeletonAnimationStateTest : public ::testing::Test {
protected:
    SkeletonAnimationStateTest()
        : data_(fixtures::readSkeleton(kActor)), skeleton_(data_), state_(data_) {}

    // One frame as a skeleton node runs it
    void step(float delta = kFrame) {
        state_.update(delta);
        state_.apply(skeleton_);
        skeleton_.updateWorldTransform();
    }
    // Frames until the track's entry is another one; the time that took, or -1
    float timeUntilNextEntry(float limit = 10) {
        const TrackEntry* start = state_.getCurrent(0);
        for (float t = 0; t < limit; t += kFrame) {
            if (state_.getCurrent(0) != start) return t;
            step();
        }
        return -1;
    }
    const std::string& currentName() const { return state_.getCurrent(0)->animation->name; }
    Bone& bone() { return skeleton_.getBones()[0]; }

    std::shared_ptr<SkeletonData> data_;
    Skeleton skeleton_;
    AnimationState state_;
};

TEST_F(SkeletonAnimationStateTest, QueuedEntriesStartWhenTheirDelaySays) {
    struct Case {
        const char* what;
        const char* first;
        bool loop;
        float playedBefore;
        float delay;
        float expectedStart;
    };
    // Start times are counted from when the second entry was queued. The switch looks at the
    // time of the frame before, so it comes one frame after the start time
    const Case cases[] = {
        {"after the end", "Tap", false, 0, 0, 0.5f},
        {"a little before the end", "Tap", false, 0, -0.1f, 0.4f},
        {"after the first started", "Jump", false, 0.25f, 0.5f, 0.25f},
        {"at the end of the current loop", "walk", true, 0.5f, 0, 0.3f},
        {"after an end already past", "Tap", false, 0.75f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_.setAnimation(0, c.first, c.loop);
        step(c.playedBefore);
        state_.addAnimation(0, "fade", false, c.delay);
        EXPECT_NEAR(timeUntilNextEntry(), c.expectedStart + kFrame, kFrame + 1e-4f);
        EXPECT_EQ(currentName(), "fade");
    }
}

TEST_F(SkeletonAnimationStateTest, AFiveHundredEntryQueuePlaysInOrderThenHoldsTheLastPose) {
    const char* names[] = {"Tap", "Tap", "Jump"};
    state_.setAnimation(0, names[0], false);
    for (int i = 1; i < 500; ++i)
        ASSERT_NE(state_.addAnimation(0, names[i % 3], false, 0), nullptr);
    EXPECT_EQ(state_.getQueueLength(0), 499u);

    std::vector<std::string> played{currentName()};
    std::vector<float> startTimes{0};
    const TrackEntry* entry = state_.getCurrent(0);
    double time = 0;
    // 334 taps of half a second and 166 jumps of one
    const double total = 334 * 0.5 + 166 * 1.0;
    while (time < total + 2) {
        step();
        time += kFrame;
        if (state_.getCurrent(0) != entry) {
            entry = state_.getCurrent(0);
            played.push_back(currentName());
            startTimes.push_back(float(time - entry->trackTime));
        }
    }
    ASSERT_EQ(played.size(), 500u);
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], names[i % 3]) << i;
    // Each entry takes over exactly where the one before ended
    for (size_t i = 1; i < startTimes.size(); ++i) {
        float previous = played[i - 1] == "Jump" ? 1.0f : 0.5f;
        ASSERT_NEAR(startTimes[i] - startTimes[i - 1], previous, 1e-3f) << i;
    }
    EXPECT_EQ(state_.getQueueLength(0), 0u);
    // The last Tap holds its turn; the Jump before it was undone
    EXPECT_TRUE(state_.getCurrent(0)->isComplete());
    EXPECT_FLOAT_EQ(bone().rotation, 30);
    EXPECT_FLOAT_EQ(bone().y, 0);
    step(100);
    EXPECT_FLOAT_EQ(bone().rotation, 30);
}

TEST_F(SkeletonAnimationStateTest, LoopingWrapsAndNonLoopingHolds) {
    state_.setAnimation(0, "walk", true);
    step(0.5f);
    EXPECT_NEAR(bone().rotation, 5, 1e-3f);
    // Three days on, frames still advance it smoothly
    step(259200);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(bone().rotation, 10, 0.5f);

    state_.setAnimation(0, "Tap", false);
    step(3);
    EXPECT_FLOAT_EQ(bone().rotation, 30);
}

TEST_F(SkeletonAnimationStateTest, SetAnimationReplacesTheEntryAndItsQueue) {
    state_.setAnimation(0, "Tap", false);
    state_.addAnimation(0, "Jump", false, 0);
    state_.addAnimation(0, "Tap", false, 0);
    step(0.25f);
    state_.setAnimation(0, "walk", true);
    EXPECT_EQ(state_.getQueueLength(0), 0u);
    step(0.1f);
    EXPECT_EQ(currentName(), "walk");
    EXPECT_NEAR(bone().rotation, 5, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, ANewEntryUndoesWhatOnlyTheOldOneKeyed) {
    state_.setAnimation(0, "Tap", false);
    state_.addAnimation(0, "Jump", false, 0);
    step(0.45f);
    EXPECT_NEAR(bone().rotation, 27, 1e-3f);
    // Past its end the finished entry shows its last frame once more
    step(0.55f);
    EXPECT_EQ(currentName(), "Tap");
    EXPECT_FLOAT_EQ(bone().rotation, 30);
    // Then the next one takes over with the time past the end
    step(0);
    EXPECT_EQ(currentName(), "Jump");
    EXPECT_FLOAT_EQ(bone().rotation, 0);
    EXPECT_NEAR(bone().y, 20, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, ClearTracksKeepsThePoseAndANewAnimationStartsFresh) {
    state_.setAnimation(0, "Jump", false);
    state_.addAnimation(0, "Tap", false, 0);
    step(0.5f);
    state_.clearTracks();
    EXPECT_EQ(state_.getCurrent(0), nullptr);
    step(1);
    EXPECT_NEAR(bone().y, 20, 1e-3f);

    state_.setAnimation(0, "Tap", false);
    step(0.25f);
    EXPECT_NEAR(bone().rotation, 15, 1e-3f);
    // What the cleared entry left stays: nothing of Tap keys it
    EXPECT_NEAR(bone().y, 20, 1e-3f);
    step(1);
    EXPECT_EQ(currentName(), "Tap");
    EXPECT_EQ(state_.getQueueLength(0), 0u);
}

TEST_F(SkeletonAnimationStateTest, ASlotColourKeepsTheGamesValueUnlessATimelineKeysIt) {
    Slot& slot = *skeleton_.findSlot("s");
    slot.color.a = 0.25f;
    state_.setAnimation(0, "walk", true);
    step(0.3f);
    EXPECT_FLOAT_EQ(slot.color.a, 0.25f);

    state_.setAnimation(0, "fade", false);
    step(0.25f);
    EXPECT_NEAR(slot.color.a, 0.75f, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, UnknownNamesAndTracksLogOnceAndChangeNothing) {
    state_.setAnimation(0, "Tap", false);
    state_.addAnimation(0, "Jump", false, 0);
    fixtures::LogCapture log;
    EXPECT_EQ(state_.setAnimation(0, "Dance", false), nullptr);
    EXPECT_EQ(state_.addAnimation(0, "Dance", false, 0), nullptr);
    EXPECT_EQ(state_.setAnimation(1000000, "Tap", false), nullptr);
    EXPECT_EQ(state_.setAnimation(-1, "Tap", false), nullptr);
    // A name is logged the first time only, however often it is asked for
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.countContaining("has no animation Dance"), 1u);
    EXPECT_EQ(currentName(), "Tap");
    EXPECT_EQ(state_.getQueueLength(0), 1u);
}

TEST_F(SkeletonAnimationStateTest,
       ALongFrameCarriesItsTimeIntoTheNextEntriesAndBadDeltasCountAsZero) {
    state_.setAnimation(0, "Tap", false);
    state_.addAnimation(0, "Tap", false, 0);
    state_.addAnimation(0, "Jump", false, 0);
    // One entry gives way per frame, each taking over the time left
    step(1.5f);
    step(0);
    EXPECT_EQ(currentName(), "Tap");
    EXPECT_NEAR(state_.getCurrent(0)->trackTime, 1.0f, 1e-5f);
    step(0);
    EXPECT_EQ(currentName(), "Jump");
    EXPECT_NEAR(bone().y, 20, 1e-3f);
    step(NAN);
    step(-5);
    EXPECT_NEAR(bone().y, 20, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, TheListenerHearsEachEntrysLifeAndEventsInOrder) {
    std::vector<std::string> heard;
    state_.setListener([&](TrackEventType type, TrackEntry& entry, const AnimationEvent* event) {
        static const char* const kNames[] = {"start",    "interrupt", "end",
                                             "complete", "dispose",   "event"};
        std::string line = std::string(kNames[int(type)]) + " " + entry.animation->name;
        if (event)
            line += " " + event->data->name + " " + std::to_string(event->intValue) + " " +
                    event->stringValue;
        heard.push_back(line);
    });
    state_.setAnimation(0, "peck", false);
    state_.addAnimation(0, "Tap", false, 0);
    for (int i = 0; i < 60; ++i) step();
    // The second key overrides the payload; an entry that ends is disposed of after its end
    const std::vector<std::string> expected = {
        "start peck",    "event peck hit 3 soft", "event peck hit 9 hard",
        "complete peck", "interrupt peck",        "start Tap",
        "end peck",      "dispose peck",          "complete Tap"};
    EXPECT_EQ(heard, expected);
}

TEST_F(SkeletonAnimationStateTest, ACrossfadeFadesTheOutgoingPoseOverThePairsMixTime) {
    ASSERT_TRUE(state_.getData().setMix("Tap", "Jump", 0.2f));
    state_.setAnimation(0, "Tap", false);
    step(0.5f);
    state_.setAnimation(0, "Jump", false);
    // Half way: Tap's turn at half weight, Jump's lift at half weight
    step(0.1f);
    EXPECT_NEAR(bone().rotation, 15, 1e-3f);
    EXPECT_NEAR(bone().y, 2, 1e-3f);
    step(0.1f);
    EXPECT_NEAR(bone().rotation, 0, 1e-3f);
    EXPECT_NEAR(bone().y, 8, 1e-3f);
    // Other pairs keep the default of no crossfade
    state_.setAnimation(0, "Tap", false);
    step(0.25f);
    EXPECT_NEAR(bone().rotation, 15, 1e-3f);
    EXPECT_NEAR(bone().y, 0, 1e-3f);
}

}  // namespace
}  // namespace engine

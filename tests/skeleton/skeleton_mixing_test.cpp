#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

// Frames of a sixteenth of a second and mixes of a quarter add up exactly in floats, so a
// crossfade's last frame lands on its duration
constexpr float kFrame = 1 / 16.0f;
constexpr float kMix = 0.25f;

// Turn rotates b from 0 to 90 and slides c from 10 to 50 in one second, shows the tall picture
// in s and puts s above t. Still holds b at -20 and keys nothing else. Left and right hold b
// at 170 and -170, twenty degrees apart across half a turn. Glide slides c from 10 to -30
const char* const kRig = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root"},
            {"name": "c", "parent": "root", "x": 10}],
  "slots": [{"name": "s", "bone": "b", "attachment": "square"},
            {"name": "t", "bone": "c", "attachment": "square"}],
  "skins": [{"name": "default", "attachments": {
    "s": {"square": {"width": 16, "height": 16}, "tall": {"width": 14, "height": 24}},
    "t": {"square": {"width": 16, "height": 16}}}}],
  "animations": {
    "turn": {"bones": {"b": {"rotate": [{"angle": 0}, {"time": 1, "angle": 90}]},
                       "c": {"translate": [{"x": 0}, {"time": 1, "x": 40}]}},
             "slots": {"s": {"attachment": [{"name": "tall"}]}},
             "drawOrder": [{"offsets": [{"slot": "s", "offset": 1}]}]},
    "still": {"bones": {"b": {"rotate": [{"angle": -20}, {"time": 1, "angle": -20}]}}},
    "left": {"bones": {"b": {"rotate": [{"angle": 170}, {"time": 1, "angle": 170}]}}},
    "right": {"bones": {"b": {"rotate": [{"angle": -170}, {"time": 1, "angle": -170}]}}},
    "glide": {"bones": {"c": {"translate": [{"x": 0}, {"time": 1, "x": -40}]}}}
  }})";

// One skeleton with its animation state, stepped as a skeleton node does each frame
struct Rig {
    Rig() : data(fixtures::readSkeleton(kRig)), skeleton(data), state(data) {
        state.setListener([this](TrackEventType type, TrackEntry& entry, const AnimationEvent*) {
            static const char* const kNames[] = {"start",    "interrupt", "end",
                                                 "complete", "dispose",   "event"};
            heard.push_back(std::string(kNames[int(type)]) + " " + entry.animation->name);
        });
    }
    void step(float delta = kFrame) {
        state.update(delta);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    float rotation() { return skeleton.findBone("b")->rotation; }
    float slide() { return skeleton.findBone("c")->x; }
    std::string shown() {
        const Attachment* attachment = skeleton.findSlot("s")->attachment;
        return attachment ? attachment->name : "nothing";
    }
    bool sOnTop() { return skeleton.getDrawOrder() == std::vector<int>{1, 0}; }
    std::string currentName() {
        const TrackEntry* current = state.getCurrent(0);
        return current ? current->animation->name : "none";
    }
    size_t countHeard(const std::string& line) {
        return size_t(std::count(heard.begin(), heard.end(), line));
    }

    std::shared_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
    std::vector<std::string> heard;
};

// The same direction within a thousandth of a degree, whole turns apart or not
void expectSameTurn(float actual, float expected) {
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, 1e-3f)
        << actual << " is not " << expected << " turned by whole turns";
}

TEST(SkeletonMixing, TheOutgoingPoseFadesIntoTheIncomingOneOverTheMixTime) {
    Rig rig;
    ASSERT_TRUE(rig.state.getData().setMix("turn", "still", kMix));
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    ASSERT_FLOAT_EQ(rig.rotation(), 45);
    ASSERT_FLOAT_EQ(rig.slide(), 30);
    ASSERT_EQ(rig.shown(), "tall");
    ASSERT_TRUE(rig.sOnTop());

    rig.state.setAnimation(0, "still", false);
    struct Sample {
        float rotation, slide;
    };
    // Turn goes on playing while it fades: at 0.5625 s it is at 50.625 and 22.5, which a
    // quarter of the way into the mix weigh 3/4 against Still's -20; c, which Still does not
    // key, slides back to its setup 10 by the same weights
    const Sample samples[] = {
        {32.96875f, 26.875f},  // Turn 50.625, 22.5 at 1/4 mixed
        {18.125f, 22.5f},      // Turn 56.25, 25 at 1/2
        {0.46875f, 16.875f},   // Turn 61.875, 27.5 at 3/4
        {-20, 10},             // The mix ends exactly at its duration
        {-20, 10},
    };
    for (size_t i = 0; i < std::size(samples); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1) + " of the mix");
        rig.step();
        EXPECT_NEAR(rig.rotation(), samples[i].rotation, 1e-3f);
        EXPECT_NEAR(rig.slide(), samples[i].slide, 1e-3f);
        // Below the thresholds (0 unless asked) the outgoing entry's switches are undone
        EXPECT_EQ(rig.shown(), "square");
        EXPECT_FALSE(rig.sOnTop());
        // Turn is let go of only after a frame at its full fade
        EXPECT_EQ(rig.countHeard("end turn"), i >= 4 ? 1u : 0u);
    }
    EXPECT_EQ(rig.state.getCurrent(0)->mixingFrom, nullptr);
    EXPECT_EQ(rig.countHeard("end still"), 0u);
}

TEST(SkeletonMixing, TheMixTimeIsThePairsOrElseTheDefault) {
    struct Case {
        const char* what;
        const char *pairFrom, *pairTo;
        const char *from, *to;
        float defaultMix, pairMix;
        bool mixes;
    };
    const Case cases[] = {
        {"the pair as set", "turn", "still", "turn", "still", 0, kMix, true},
        {"not the reversed pair", "turn", "still", "still", "turn", 0, kMix, false},
        {"no pair, no default: a cut", nullptr, nullptr, "turn", "still", 0, 0, false},
        {"no pair: the default", nullptr, nullptr, "turn", "still", kMix, 0, true},
        {"the default in either direction", nullptr, nullptr, "still", "turn", kMix, 0, true},
        {"a pair of 0 overrides the default", "turn", "still", "turn", "still", kMix, 0, false},
        {"a pair overrides only itself", "turn", "still", "still", "turn", kMix, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.state.getData().defaultMix = c.defaultMix;
        if (c.pairFrom) {
            ASSERT_TRUE(rig.state.getData().setMix(c.pairFrom, c.pairTo, c.pairMix));
        }
        rig.state.setAnimation(0, c.from, false);
        rig.step(0.5f);
        rig.state.setAnimation(0, c.to, false);
        rig.step();
        // A quarter into a mix, or the new pose alone: Turn is at 5.625 after one frame
        const bool intoTurn = std::string(c.to) == "turn";
        const float mixed = intoTurn ? -13.59375f : 32.96875f;
        const float cut = intoTurn ? 5.625f : -20;
        EXPECT_NEAR(rig.rotation(), c.mixes ? mixed : cut, 1e-3f);
    }
    Rig rig;
    fixtures::LogCapture log;
    EXPECT_FALSE(rig.state.getData().setMix("turn", "dance", kMix));
    EXPECT_FALSE(rig.state.getData().setMix("turn", "still", -1));
    EXPECT_EQ(log.countContaining("cannot mix"), 2u);
}

TEST(SkeletonMixing, ARotationMixesTheShortWayAcrossHalfATurn) {
    struct Case {
        const char *from, *to;
        float samples[4];
    };
    // 170 and -170 are twenty degrees apart through 180, not 340 through 0
    const Case cases[] = {
        {"left", "right", {175, 180, -175, -170}},
        {"right", "left", {-175, 180, 175, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        Rig rig;
        rig.state.getData().defaultMix = kMix;
        rig.state.setAnimation(0, c.from, false);
        rig.step(0.5f);
        rig.state.setAnimation(0, c.to, false);
        for (float expected : c.samples) {
            rig.step();
            expectSameTurn(rig.rotation(), expected);
        }
    }
}

TEST(SkeletonMixing, AttachmentAndDrawOrderSwitchesLastWhileTheMixIsBelowTheirThresholds) {
    struct Case {
        float threshold;
        int frames;
        bool keyedShown;
    };
    // Mixed by a quarter per frame; at the threshold itself the switch is undone
    const Case cases[] = {
        {0, 1, false},    {0.5f, 1, true}, {0.5f, 2, false},
        {0.5f, 3, false}, {1, 3, true},    {1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", " + std::to_string(c.frames) +
                     " frames into the mix");
        for (bool attachment : {true, false}) {
            Rig rig;
            rig.state.getData().defaultMix = kMix;
            TrackEntry* turn = rig.state.setAnimation(0, "turn", false);
            (attachment ? turn->attachmentThreshold : turn->drawOrderThreshold) = c.threshold;
            rig.step(0.5f);
            rig.state.setAnimation(0, "still", false);
            for (int i = 0; i < c.frames; ++i) rig.step();
            if (attachment)
                EXPECT_EQ(rig.shown(), c.keyedShown ? "tall" : "square");
            else
                EXPECT_EQ(rig.sOnTop(), c.keyedShown);
            // The other switch keeps its threshold of 0
            if (attachment)
                EXPECT_FALSE(rig.sOnTop());
            else
                EXPECT_EQ(rig.shown(), "square");
        }
    }
}

TEST(SkeletonMixing, AQueuedEntryStartsAfterItsDelayCountedFromTheEndWhenNotPositive) {
    struct Case {
        const char* what;
        bool loop;
        float playedBefore;
        float pairMix;
        float delay;
        // Frames of 1/16 s after the queueing until the queued entry is the current one: one
        // more than the delay in frames, as the switch looks at the frame before
        int frames;
    };
    const Case cases[] = {
        {"at the end of a one second entry", false, 0, 0, 0, 17},
        {"early by the pair's mix", false, 0, kMix, 0, 13},
        {"a negative delay counts back from the end", false, 0, 0, -0.25f, 13},
        {"a negative delay and the mix add up", false, 0, kMix, -0.25f, 9},
        {"a positive delay counts from the start", false, 0, 0, 0.5f, 9},
        {"a positive delay is not shortened by the mix", false, 0, kMix, 0.5f, 9},
        {"at the end of the current loop", true, 1.5f, 0, 0, 9},
        {"at the end of the current loop less the mix", true, 1.5f, kMix, 0, 5},
        {"a delay reached at once still shows the first entry", false, 0, 0, -1, 2},
        {"after an end already past: at once", false, 1.5f, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        if (c.pairMix > 0) {
            ASSERT_TRUE(rig.state.getData().setMix("turn", "still", c.pairMix));
        }
        rig.state.setAnimation(0, "turn", c.loop);
        if (c.playedBefore > 0) rig.step(c.playedBefore);
        rig.state.addAnimation(0, "still", false, c.delay);
        int frames = 0;
        while (rig.currentName() == "turn" && frames < 100) {
            rig.step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(rig.currentName(), "still");
        // The time since the switch carries over into the new entry
        EXPECT_FLOAT_EQ(rig.state.getCurrent(0)->trackTime, frames == 2 ? 2 * kFrame : kFrame);
    }
}

TEST(SkeletonMixing, AQueuedCrossfadeEndsWhenTheFirstEntryEnds) {
    Rig rig;
    ASSERT_TRUE(rig.state.getData().setMix("turn", "still", kMix));
    rig.state.setAnimation(0, "turn", false);
    rig.state.addAnimation(0, "still", false, 0);
    for (int i = 0; i < 12; ++i) rig.step();
    EXPECT_EQ(rig.currentName(), "turn");
    EXPECT_FLOAT_EQ(rig.rotation(), 67.5f);
    // From 0.75 s Turn (73.125 at 13/16 s) fades a quarter a frame into Still's -20
    const float samples[] = {49.84375f, 29.375f, 6.09375f, -20, -20};
    for (float expected : samples) {
        rig.step();
        EXPECT_EQ(rig.currentName(), "still");
        EXPECT_NEAR(rig.rotation(), expected, 1e-3f);
    }
}

TEST(SkeletonMixing, AnEntryAddedToAnEmptyTrackStartsAfterItsDelay) {
    struct Case {
        float delay, rotation;
    };
    // After half a second Turn has played for what is left of it
    const Case cases[] = {{0, 45}, {0.25f, 22.5f}, {-1, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Rig rig;
        rig.state.addAnimation(0, "turn", false, c.delay);
        EXPECT_EQ(rig.currentName(), "turn");
        rig.step(0.5f);
        EXPECT_NEAR(rig.rotation(), c.rotation, 1e-3f);
    }
}

TEST(SkeletonMixing, QueuedEntriesPlayInTheOrderAdded) {
    Rig rig;
    rig.state.setAnimation(0, "left", false);
    rig.state.addAnimation(0, "right", false, 0);
    rig.state.addAnimation(0, "still", false, 0);
    rig.state.addAnimation(0, "turn", false, 0);
    EXPECT_EQ(rig.state.getQueueLength(0), 3u);
    for (int i = 0; i < 80; ++i) rig.step();
    const std::vector<std::string> starts = {"start left", "start right", "start still",
                                             "start turn"};
    std::vector<std::string> heardStarts;
    for (const std::string& line : rig.heard)
        if (line.rfind("start ", 0) == 0) heardStarts.push_back(line);
    EXPECT_EQ(heardStarts, starts);
    EXPECT_FLOAT_EQ(rig.rotation(), 90);
}

TEST(SkeletonMixing, SetAnimationReplacesTheEntryAndDropsTheQueue) {
    Rig rig;
    ASSERT_TRUE(rig.state.getData().setMix("turn", "still", kMix));
    rig.state.setAnimation(0, "turn", false);
    rig.state.addAnimation(0, "left", false, 0);
    rig.state.addAnimation(0, "right", false, 0);
    rig.step(0.5f);
    rig.state.setAnimation(0, "still", false);
    EXPECT_EQ(rig.state.getQueueLength(0), 0u);
    EXPECT_EQ(rig.countHeard("dispose left"), 1u);
    EXPECT_EQ(rig.countHeard("dispose right"), 1u);
    // The replaced entry still fades out
    rig.step();
    EXPECT_NEAR(rig.rotation(), 32.96875f, 1e-3f);
    for (int i = 0; i < 40; ++i) rig.step();
    EXPECT_EQ(rig.currentName(), "still");
    EXPECT_FLOAT_EQ(rig.rotation(), -20);
    EXPECT_EQ(rig.countHeard("start left"), 0u);
    EXPECT_EQ(rig.countHeard("start right"), 0u);
}

TEST(SkeletonMixing, OnlyAnEntryThatWasShownFadesOut) {
    struct Case {
        const char* what;
        int framesBefore;
        float expected;
    };
    // Turn shown once at 1/16 s (5.625) goes on to 11.25 and weighs 3/4 against -20
    const Case cases[] = {
        {"never shown: replaced at once", 0, -20},
        {"shown for one frame: fades", 1, 3.4375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        ASSERT_TRUE(rig.state.getData().setMix("turn", "still", kMix));
        rig.state.setAnimation(0, "turn", false);
        for (int i = 0; i < c.framesBefore; ++i) rig.step();
        rig.state.setAnimation(0, "still", false);
        EXPECT_EQ(rig.countHeard("end turn"), c.framesBefore == 0 ? 1u : 0u);
        rig.step();
        EXPECT_NEAR(rig.rotation(), c.expected, 1e-3f);
    }
}

TEST(SkeletonMixing, AnEntryReplacedBeforeItWasShownLeavesTheFadeToTheOneShown) {
    Rig rig;
    rig.state.getData().defaultMix = kMix;
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "left", false);
    rig.state.setAnimation(0, "still", false);
    EXPECT_EQ(rig.countHeard("end left"), 1u);
    // Turn fades into Still as if Left had never been asked for
    rig.step();
    EXPECT_NEAR(rig.rotation(), 32.96875f, 1e-3f);
    EXPECT_EQ(rig.countHeard("end turn"), 0u);
    EXPECT_EQ(rig.state.getCurrent(0)->mixingFrom->animation->name, "turn");
}

TEST(SkeletonMixing, AnEntryInterruptedPartWayIntoItsFadeFadesOutFromWhereItGot) {
    Rig rig;
    rig.state.getData().defaultMix = kMix;
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "still", false);
    rig.step();
    ASSERT_NEAR(rig.rotation(), 32.96875f, 1e-3f);
    // Still had reached a quarter of its weight. A frame on, Turn holds 56.25, Still weighs
    // a quarter of what is left of its own fade, 1/4 * 3/4, towards -20 (41.953125), and
    // Left a quarter towards 170
    rig.state.setAnimation(0, "left", false);
    rig.step();
    EXPECT_NEAR(rig.rotation(), 73.96484375f, 1e-3f);
    for (int i = 0; i < 8; ++i) rig.step();
    EXPECT_FLOAT_EQ(rig.rotation(), 170);
    EXPECT_EQ(rig.countHeard("end turn"), 1u);
    EXPECT_EQ(rig.countHeard("end still"), 1u);
}

TEST(SkeletonMixing, ABoneTheNewestEntryDoesNotKeyGoesBackToSetupOverItsMix) {
    Rig rig;
    rig.state.getData().defaultMix = kMix;
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "still", false);
    rig.step();
    rig.state.setAnimation(0, "glide", false);
    // Turn's 56.25 held at 3/4 (what is left of Glide's mix) over setup 0 is 42.1875; Still
    // weighs 1/4 * 3/4 towards -20. Glide takes c a quarter of the way from Turn's half faded
    // 22.5 to its own 7.5
    rig.step();
    EXPECT_NEAR(rig.rotation(), 30.52734375f, 1e-3f);
    EXPECT_NEAR(rig.slide(), 18.75f, 1e-3f);
    for (int i = 0; i < 3; ++i) rig.step();
    EXPECT_NEAR(rig.rotation(), 0, 1e-3f);
    EXPECT_NEAR(rig.slide(), 10 - 40 * 0.25f, 1e-3f);
}

TEST(SkeletonMixing, ANonLoopingEntryHoldsItsLastPoseAndALoopingOneWraps) {
    struct Case {
        bool loop;
        float time, rotation, slide;
    };
    const Case cases[] = {
        {false, 0.5f, 45, 30},    {false, 1, 90, 50},       {false, 1.5f, 90, 50},
        {false, 30, 90, 50},      {true, 0.25f, 22.5f, 20}, {true, 1.25f, 22.5f, 20},
        {true, 2.75f, 67.5f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop ? "looping" : "once") + " at " + std::to_string(c.time));
        Rig rig;
        rig.state.setAnimation(0, "turn", c.loop);
        rig.step(c.time);
        EXPECT_NEAR(rig.rotation(), c.rotation, 1e-3f);
        EXPECT_NEAR(rig.slide(), c.slide, 1e-3f);
        rig.step(0);
        EXPECT_NEAR(rig.rotation(), c.rotation, 1e-3f);
    }
}

TEST(SkeletonMixing, ATracksAlphaWeighsItsPoseAgainstWhatIsUnder) {
    struct Case {
        const char* what;
        bool stillBelow;
        float alpha, rotation, slide;
    };
    // Turn at 0.5 s keys 45 and a slide of 20 from c's setup 10
    const Case cases[] = {
        {"alone at half: half of the keys", false, 0.5f, 22.5f, 20},
        {"alone at a quarter", false, 0.25f, 11.25f, 15},
        {"over Still at half: half way from -20", true, 0.5f, 12.5f, 20},
        {"over Still at 0: Still alone", true, 0, -20, 10},
        {"over Still at 1: Turn alone", true, 1, 45, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        const int track = c.stillBelow ? 1 : 0;
        if (c.stillBelow) rig.state.setAnimation(0, "still", true);
        TrackEntry* turn = rig.state.setAnimation(track, "turn", false);
        turn->alpha = c.alpha;
        rig.step(0.5f);
        EXPECT_NEAR(rig.rotation(), c.rotation, 1e-3f);
        EXPECT_NEAR(rig.slide(), c.slide, 1e-3f);
    }
}

TEST(SkeletonMixing, ClearTracksLeavesTheSkeletonInItsCurrentPose) {
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.state.setAnimation(1, "left", true);
    rig.step(0.5f);
    ASSERT_FLOAT_EQ(rig.rotation(), 170);
    rig.state.clearTracks();
    EXPECT_EQ(rig.state.getCurrent(0), nullptr);
    EXPECT_EQ(rig.state.getCurrent(1), nullptr);
    EXPECT_EQ(rig.countHeard("end turn"), 1u);
    EXPECT_EQ(rig.countHeard("end left"), 1u);
    for (int i = 0; i < 3; ++i) {
        rig.step(0.5f);
        EXPECT_FLOAT_EQ(rig.rotation(), 170);
        EXPECT_FLOAT_EQ(rig.slide(), 30);
        EXPECT_EQ(rig.shown(), "tall");
        EXPECT_TRUE(rig.sOnTop());
    }
}

TEST(SkeletonMixing, ClearTracksInTheMiddleOfAFadeEndsBothEntriesAndKeepsTheBlend) {
    Rig rig;
    rig.state.getData().defaultMix = kMix;
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "still", false);
    rig.state.addAnimation(0, "left", false, 0);
    rig.step();
    ASSERT_NEAR(rig.rotation(), 32.96875f, 1e-3f);
    rig.state.clearTracks();
    EXPECT_EQ(rig.countHeard("end turn"), 1u);
    EXPECT_EQ(rig.countHeard("end still"), 1u);
    EXPECT_EQ(rig.countHeard("dispose left"), 1u);
    for (int i = 0; i < 3; ++i) {
        rig.step(0.5f);
        EXPECT_NEAR(rig.rotation(), 32.96875f, 1e-3f);
        EXPECT_NEAR(rig.slide(), 26.875f, 1e-3f);
    }
    EXPECT_EQ(rig.countHeard("start left"), 0u);
}

}  // namespace
}  // namespace engine

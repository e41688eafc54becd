/*
 * Checks how keyed animations change a skeleton's pose, from the easing between two keys up to
 * bone, slot and draw order values. The curve test calls Curve on its own; the others build a
 * skeleton from inline JSON, apply its one animation at a chosen time and read the pose back.
 * Where a test applies several times to the same skeleton, time also steps backwards, so a pose
 * has to follow from the time alone and not from the call before it.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Curve.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

// A bone "b" set up at x 10, rotation 20, scale 2; slot "s" on it showing "square" in half
// transparent red, then two empty slots; and one animation "a" made of the given timelines
class SkeletonAnimationTest : public ::testing::Test {
protected:
    // Replaces the skeleton, so a test may load more than once, but references taken from bone()
    // or slot() die with the old one. The timelines must form one complete JSON object, because
    // the text is pasted in as the value of "a".
    void load(const std::string& timelines) {
        skeleton_ = std::make_unique<Skeleton>(fixtures::readSkeleton(R"({
          "bones": [{"name": "b", "x": 10, "rotation": 20, "scaleX": 2, "scaleY": 2}],
          "slots": [{"name": "s", "bone": "b", "attachment": "square", "color": "ff000080"},
                    {"name": "t", "bone": "b"}, {"name": "u", "bone": "b"}],
          "skins": [{"name": "default", "attachments": {
            "s": {"square": {"width": 16, "height": 16}, "other": {"path": "tall"}}}}],
          "animations": {"a": )" + timelines + "}}"));
        // The helpers below index animation 0 without a check. A failing ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_EQ(skeleton_->getData().animations.size(), 1u);
    }
    Bone& bone() { return skeleton_->getBones()[0]; }
    Slot& slot() { return skeleton_->getSlots()[0]; }
    void applyAt(float time) {
        skeleton_->getData().animations[0].apply(*skeleton_, time, time, false, nullptr);
    }
    float duration() const { return skeleton_->getData().animations[0].duration; }

    std::unique_ptr<Skeleton> skeleton_;
};

TEST(SkeletonCurve, MapsTimeToProgress) {
    struct Case {
        const char* what;
        Curve curve;
        float fraction, expected;
    };
    // Beziers follow straight lines between nine points of the curve, as the editor does; the
    // expected values are those lines' (the exact curve differs where it bends)
    const Case cases[] = {
        {"linear", Curve::linear(), 0.3f, 0.3f},
        {"stepped before the next key", Curve::stepped(), 0.99f, 0},
        {"stepped holds up to the next key, which takes over", Curve::stepped(), 1, 0},
        {"ease", Curve::bezier(0.25f, 0.1f, 0.25f, 1), 0.5f, 0.80230f},
        {"straight bezier", Curve::bezier(1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f), 0.7f, 0.7f},
        {"overshooting bezier", Curve::bezier(0.5f, 2, 0.5f, 2), 0.5f, 1.625f},
        {"bezier start", Curve::bezier(0.25f, 0.1f, 0.25f, 1), 0, 0},
        {"bezier end", Curve::bezier(0.25f, 0.1f, 0.25f, 1), 1, 1},
        // Exactly this curve is at 0.17688 here: the sampled one is not
        {"bezier with a flat middle", Curve::bezier(1, 0, 0, 1), 0.45f, 0.18947f},
        {"control x outside 0..1: the first crossing counts", Curve::bezier(-3, 0, 5, 1), 0.5f,
         0.41679f},
        {"not a number falls back to linear", Curve::bezier(NAN, 0, 1, 1), 0.25f, 0.25f},
    };
    // The overshooting case worked through: at the middle of the curve x is 0.375 * 0.5 * 2 +
    // 0.125 = 0.5 and y is 0.375 * 2 * 2 + 0.125 = 1.625, so progress must not be clamped to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tolerance is tight enough to tell the sampled curve from the exact one: 0.18947 and
        // 0.17688 in the flat middle case are far more than 0.001 apart.
        EXPECT_NEAR(c.curve.apply(c.fraction), c.expected, 1e-3f);
    }
}

TEST_F(SkeletonAnimationTest, TranslateKeysAddToTheSetupPoseLinearlyOrStepped) {
    load(R"({"bones": {"b": {"translate": [
        {"time": 0.5, "x": 4, "y": 8},
        {"time": 1.5, "x": 8, "y": 0, "curve": "stepped"},
        {"time": 2, "x": 0, "y": 0}]}}})");
    EXPECT_FLOAT_EQ(duration(), 2);
    struct Case {
        float time;
        Vec2 position;
    };
    // Before the first key the setup pose holds; after the last key its value does
    const Case cases[] = {{0, {10, 0}}, {1, {16, 4}}, {1.75f, {18, 0}},
                          {2, {10, 0}}, {5, {10, 0}}, {0.5f, {14, 8}}};
    // Time 1 is half way between the first two keys: x is 10 + (4 + 8) / 2 = 16 and y is (8 + 0) /
    // 2 = 4. At 1.75 the stepped key still holds its 8. The step back from 5 to 0.5 would show
    // values piling up on the current pose.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        applyAt(c.time);
        EXPECT_NEAR(bone().x, c.position.x, 1e-4f);
        EXPECT_NEAR(bone().y, c.position.y, 1e-4f);
    }
}

TEST_F(SkeletonAnimationTest, ScaleMultipliesAndShearAddsAlongBezierCurvesOfBothVersions) {
    // 3.8 spreads the curve over four fields, 3.7 writes an array
    load(R"({"bones": {"b": {
        "scale": [{"x": 1.5, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1}, {"time": 1, "x": 0.5}],
        "shear": [{"y": 10, "curve": [0.25, 0.1, 0.25, 1]}, {"time": 1, "y": 20}]}}})");
    applyAt(0.5f);
    // Eased progress at half time is about 0.8024, so the factor is 1.5 - 1 * 0.8024 = 0.6976, and
    // it multiplies the setup scale of 2.
    EXPECT_NEAR(bone().scaleX, 2 * (1.5f - 0.8024f), 1e-3f);
    // A scale key without y counts as factor 1, while a shear key without x adds 0.
    EXPECT_FLOAT_EQ(bone().scaleY, 2);
    EXPECT_NEAR(bone().shearY, 18.024f, 1e-2f);
    EXPECT_FLOAT_EQ(bone().shearX, 0);
}

TEST_F(SkeletonAnimationTest, RotationTurnsTheShortWayRound) {
    struct Case {
        const char* keys;
        float halfWay;
    };
    // From 170 to -170 is -340 degrees, or 20 the short way, so half way is 170 + 10 = 180.
    // Likewise 0 to 270 becomes a turn of -90, half of which is -45.
    const Case cases[] = {
        {R"([{"angle": 170}, {"time": 1, "angle": -170}])", 180},
        {R"([{"angle": 0}, {"time": 1, "angle": 270}])", -45},
        {R"([{"angle": 10}, {"time": 1, "angle": 50}])", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        load(std::string(R"({"bones": {"b": {"rotate": )") + c.keys + "}}}");
        applyAt(0.5f);
        float turned = bone().rotation - 20;
        // Compared modulo a full turn, since 180 and -180 are the same direction and either result
        // is right.
        EXPECT_NEAR(std::remainder(turned - c.halfWay, 360.0f), 0, 1e-3f) << turned;
    }
}

TEST_F(SkeletonAnimationTest, SlotKeysSetColourAttachmentAndDrawOrder) {
    load(R"({"slots": {"s": {
        "color": [{"time": 0.5, "color": "ffffffff"}, {"time": 1.5, "color": "00000000"}],
        "attachment": [{"time": 0.5, "name": "other"}, {"time": 1, "name": null},
                       {"time": 1.5, "name": "nowhere"}]}},
      "drawOrder": [{"time": 0.5, "offsets": [{"slot": "s", "offset": 2}]}, {"time": 1.5},
                    {"time": 1.75, "offsets": [{"slot": "s", "offset": 1}, {"slot": "u", "offset": -2}]}]})");
    // Attachments are compared by address, so the expected ones are taken from this same skeleton,
    // and "square" before a key can replace it.
    const Attachment* square = slot().attachment;
    ASSERT_NE(square, nullptr);
    const Attachment* other = skeleton_->getAttachment(0, "other");
    struct Case {
        float time;
        float alpha;
        const Attachment* attachment;
        std::vector<int> drawOrder;
    };
    // Offset 2 moves "s" from place 0 to place 2 and the slots not named fill the gaps in order:
    // 1, 2, 0. The key at 1.5 has no offsets and restores the setup order. At 1.75 "s" takes place
    // 1 and "u" place 0, which leaves place 2 for "t". A name that no attachment has shows
    // nothing, just like null.
    const Case cases[] = {
        {0.25f, 0.5f, square, {0, 1, 2}}, {0.5f, 1, other, {1, 2, 0}},
        {1, 0.5f, nullptr, {1, 2, 0}},    {1.5f, 0, nullptr, {0, 1, 2}},
        {1.75f, 0, nullptr, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        applyAt(c.time);
        // Just wide enough for the setup alpha, 128 / 255 = 0.50196, to pass as 0.5.
        EXPECT_NEAR(slot().color.a, c.alpha, 2e-3f);
        EXPECT_EQ(slot().attachment, c.attachment);
        EXPECT_EQ(skeleton_->getDrawOrder(), c.drawOrder);
    }
    // Before the first keys the setup state is back
    applyAt(0);
    EXPECT_NEAR(slot().color.r, 1, 1e-6f);
    EXPECT_NEAR(slot().color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(slot().attachment, square);
}

}  // namespace
}  // namespace engine

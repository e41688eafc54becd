#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;
constexpr float kAngleTolerance = 1e-2f;

void expectPoint(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// Degrees compared the short way round, so 180 and -180 are the same turn
void expectAngle(float actual, float expected, const char* what) {
    EXPECT_NEAR(wrapDegrees(actual - expected), 0, kAngleTolerance)
        << what << ": " << actual << " against " << expected;
}

Vec2 positionOf(const Bone& bone) {
    return {bone.worldX, bone.worldY};
}

float yAxisRotation(const Bone& bone) {
    return radiansToDegrees(std::atan2(bone.d, bone.b));
}

float xAxisLength(const Bone& bone) {
    return std::hypot(bone.a, bone.c);
}

float yAxisLength(const Bone& bone) {
    return std::hypot(bone.b, bone.d);
}

// Posed once on creation and once more: a second frame from the same local pose must land in
// the same place, so nothing a constraint did leaks into the next frame
std::unique_ptr<Skeleton> posed(const std::string& json) {
    auto skeleton = std::make_unique<Skeleton>(fixtures::readSkeleton(json));
    skeleton->updateWorldTransform();
    return skeleton;
}

Bone& boneNamed(Skeleton& skeleton, const char* name) {
    Bone* bone = skeleton.findBone(name);
    EXPECT_NE(bone, nullptr) << name;
    return *bone;
}

// An upper arm of 8 and a forearm of 6 from the origin along x, reaching for a target bone:
// the forearm's tip can reach from 2 to 14 away
std::string twoBoneChain(Vec2 target, const std::string& ikFields,
                         const std::string& animations = "{}",
                         const std::string& upperFields = "") {
    return R"({"bones": [{"name": "root"},
      {"name": "upper", "parent": "root", "length": 8)" +
           upperFields + R"(},
      {"name": "lower", "parent": "upper", "x": 8, "length": 6},
      {"name": "target", "parent": "root", "x": )" +
           std::to_string(target.x) + R"(, "y": )" + std::to_string(target.y) + R"(}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target")" +
           ikFields + R"(}],
      "animations": )" +
           animations + "}";
}

struct ChainPose {
    Vec2 elbow;
    float forearmRotation;
    Vec2 tip;
};

void expectChainPose(Skeleton& skeleton, const ChainPose& expected) {
    const Bone& lower = boneNamed(skeleton, "lower");
    expectPoint(positionOf(lower), expected.elbow, "elbow");
    expectAngle(lower.getWorldRotationX(), expected.forearmRotation, "forearm");
    expectPoint(lower.localToWorld(6, 0), expected.tip, "tip");
}

TEST(SkeletonIkConstraint, TwoBonesBendAtTheElbowToReachTheTarget) {
    struct Case {
        const char* what;
        Vec2 target;
        std::string fields;
        ChainPose pose;
    };
    // At 10 away the arm is a 6-8-10 right triangle: the upper arm is turned 36.87 degrees
    // off the line to the target, the forearm 90 degrees off the upper arm. Bending positive
    // turns the forearm counter-clockwise from the upper arm
    const Case cases[] = {
        {"bending positive", {10, 0}, "", {{6.4f, -4.8f}, 53.1301f, {10, 0}}},
        {"bending negative",
         {10, 0},
         R"(, "bendPositive": false)",
         {{6.4f, 4.8f}, -53.1301f, {10, 0}}},
        {"target down and to the left, bending positive",
         {-6, -8},
         "",
         {{-7.68f, -2.24f}, -73.7398f, {-6, -8}}},
        {"target down and to the left, bending negative",
         {-6, -8},
         R"(, "bendPositive": false)",
         {{0, -8}, 180, {-6, -8}}},
        // Out of reach the chain lies straight along the line to the target
        {"out of reach", {30, 40}, "", {{4.8f, 6.4f}, 53.1301f, {8.4f, 11.2f}}},
        {"out of reach, bending negative",
         {30, 40},
         R"(, "bendPositive": false)",
         {{4.8f, 6.4f}, 53.1301f, {8.4f, 11.2f}}},
        // Nearer than the difference of the lengths the forearm folds back onto the upper arm
        {"too near", {1, 0}, "", {{8, 0}, 180, {2, 0}}},
        {"too near, behind", {-1, 0}, "", {{-8, 0}, 0, {-2, 0}}},
        // Each joint turns half of its way; the forearm is then 45 degrees off the upper arm
        {"half mix",
         {10, 0},
         R"(, "mix": 0.5)",
         {{7.58947f, -2.52982f}, 26.5651f, {12.95603f, 0.15346f}}},
        {"half mix, bending negative",
         {10, 0},
         R"(, "mix": 0.5, "bendPositive": false)",
         {{7.58947f, 2.52982f}, -26.5651f, {12.95603f, -0.15346f}}},
        {"no mix", {10, 0}, R"(, "mix": 0)", {{8, 0}, 0, {14, 0}}},
        // Stretching scales the upper arm, and the forearm with it, to reach the target
        {"stretch", {28, 0}, R"(, "stretch": true)", {{16, 0}, 0, {28, 0}}},
        {"stretch upwards", {0, 28}, R"(, "stretch": true)", {{0, 16}, 90, {0, 28}}},
        {"stretch at half mix", {28, 0}, R"(, "stretch": true, "mix": 0.5)", {{12, 0}, 0, {21, 0}}},
        {"stretch within reach",
         {10, 0},
         R"(, "stretch": true)",
         {{6.4f, -4.8f}, 53.1301f, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(twoBoneChain(c.target, c.fields));
        expectChainPose(*skeleton, c.pose);
        expectAngle(boneNamed(*skeleton, "upper").getWorldRotationX(),
                    radiansToDegrees(std::atan2(c.pose.elbow.y, c.pose.elbow.x)), "upper arm");
    }
}

// The forearm's start need not lie along the upper arm: the same 6-8-10 triangle is solved
// from where it sits, and the upper arm turns so that point lands on the elbow
TEST(SkeletonIkConstraint, TwoBonesReachWhereverTheForearmSitsOnTheUpperArm) {
    struct Case {
        const char* what;
        std::string lower;
        Vec2 target;
        float upperRotation;
        ChainPose pose;
    };
    const Case cases[] = {
        {"forearm beside the upper arm",
         R"("y": 8)",
         {10, 0},
         -126.8699f,
         {{6.4f, -4.8f}, 53.1301f, {10, 0}}},
        // On the upper arm's start only the upper arm can aim, and the forearm goes with it
        {"forearm on the upper arm's start", R"("x": 0)", {0, 10}, 90, {{0, 0}, 90, {0, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton =
            posed(R"({"bones": [{"name": "root"},
          {"name": "upper", "parent": "root", "length": 8},
          {"name": "lower", "parent": "upper", "length": 6, )" +
                  c.lower + R"(},
          {"name": "target", "parent": "root", "x": )" +
                  std::to_string(c.target.x) + R"(, "y": )" + std::to_string(c.target.y) + R"(}],
          "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}]})");
        expectChainPose(*skeleton, c.pose);
        expectAngle(boneNamed(*skeleton, "upper").getWorldRotationX(), c.upperRotation,
                    "upper arm");
    }
}

// Mirrored, the chain still reaches the target, with the elbow on one side or the other as
// it bends
TEST(SkeletonIkConstraint, AMirroredChainStillReachesItsTarget) {
    float elbowSide[2] = {};
    for (int bend = 0; bend < 2; ++bend) {
        SCOPED_TRACE(bend);
        auto skeleton = posed(twoBoneChain({-10, 0}, bend ? R"(, "bendPositive": false)" : "", "{}",
                                           R"(, "scaleX": -1)"));
        const Bone& lower = boneNamed(*skeleton, "lower");
        expectPoint(lower.localToWorld(6, 0), {-10, 0}, "tip");
        EXPECT_NEAR(lower.worldX, -6.4f, kTolerance);
        EXPECT_NEAR(std::fabs(lower.worldY), 4.8f, kTolerance);
        elbowSide[bend] = lower.worldY;
    }
    EXPECT_LT(elbowSide[0] * elbowSide[1], 0) << "both bends put the elbow on the same side";
}

TEST(SkeletonIkConstraint, SoftnessKeepsTheChainBentNearFullReach) {
    struct Case {
        const char* what;
        float targetX;
        ChainPose pose;
    };
    // With a softness of 2 the chain starts to straighten 2 short of its full reach of 14;
    // at full reach its tip is still a quarter of the softness short; far enough beyond it
    // lies straight
    const Case cases[] = {
        {"before the soft zone, reached exactly", 11, {{6.77273f, -4.25795f}, 45.2072f, {11, 0}}},
        {"at full reach, half a unit short", 14, {{7.78704f, -1.83359f}, 17.7942f, {13.5f, 0}}},
        {"far beyond, straight", 20, {{8, 0}, 0, {14, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(twoBoneChain({c.targetX, 0}, R"(, "softness": 2)"));
        expectChainPose(*skeleton, c.pose);
    }
}

// An arm of 10 from the origin along x turned towards a target bone
std::string oneBoneAim(Vec2 target, const std::string& armFields, const std::string& ikFields,
                       const std::string& rootFields = "") {
    return R"({"bones": [{"name": "root")" + rootFields + R"(},
      {"name": "arm", "parent": "root", "length": 10)" +
           armFields + R"(},
      {"name": "target", "parent": "root", "x": )" +
           std::to_string(target.x) + R"(, "y": )" + std::to_string(target.y) + R"(}],
      "ik": [{"name": "aim", "bones": ["arm"], "target": "target")" +
           ikFields + "}]}";
}

TEST(SkeletonIkConstraint, OneBoneTurnsTowardsTheTargetAndScalesAsAsked) {
    struct Case {
        const char* what;
        Vec2 target;
        std::string arm, ik;
        float rotation, scaleX, scaleY;
    };
    const Case cases[] = {
        {"straight up", {0, 5}, "", "", 90, 1, 1},
        {"down and to the left", {-5, -5}, "", "", -135, 1, 1},
        {"set up turned: the target's direction still wins",
         {0, 5},
         R"(, "rotation": 30)",
         "",
         90,
         1,
         1},
        {"half mix", {5, -5}, "", R"(, "mix": 0.5)", -22.5f, 1, 1},
        {"half mix from a turned setup",
         {0, 5},
         R"(, "rotation": 30)",
         R"(, "mix": 0.5)",
         60,
         1,
         1},
        {"no mix", {0, 5}, "", R"(, "mix": 0)", 0, 1, 1},
        // A mirrored bone still points its length at the target
        {"mirrored", {0, 5}, R"(, "scaleX": -1)", "", 90, 1, 1},
        // Compress shortens the bone to a near target, never lengthens it
        {"compress, near", {0, 5}, "", R"(, "compress": true)", 90, 0.5f, 1},
        {"compress, far", {0, 20}, "", R"(, "compress": true)", 90, 1, 1},
        // Stretch lengthens it to a far target, never shortens it; uniform scales the width too
        {"stretch, far", {0, 20}, "", R"(, "stretch": true)", 90, 2, 1},
        {"stretch, near", {0, 5}, "", R"(, "stretch": true)", 90, 1, 1},
        {"stretch uniform, far", {0, 20}, "", R"(, "stretch": true, "uniform": true)", 90, 2, 2},
        {"stretch at half mix", {0, 20}, "", R"(, "stretch": true, "mix": 0.5)", 45, 1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(oneBoneAim(c.target, c.arm, c.ik));
        const Bone& arm = boneNamed(*skeleton, "arm");
        expectAngle(arm.getWorldRotationX(), c.rotation, "rotation");
        EXPECT_NEAR(xAxisLength(arm), c.scaleX, kTolerance);
        EXPECT_NEAR(yAxisLength(arm), c.scaleY, kTolerance);
        expectPoint(positionOf(arm), {0, 0}, "the arm stays where it starts");
    }
}

// The target is in the arm's parent's space, here the root's: the arm points at it in the world
TEST(SkeletonIkConstraint, OneBoneAimsAtTheTargetInTheWorld) {
    struct Case {
        const char* what;
        std::string root;
        Vec2 target, position;
        float rotation, scaleX;
    };
    const Case cases[] = {
        {"moved root", R"(, "x": 3, "y": 4)", {0, 5}, {3, 4}, 90, 1},
        // The target 5 up in the root is 5 to the left in the world
        {"turned root", R"(, "rotation": 90)", {0, 5}, {0, 0}, 180, 1},
        // Stretched along x, the target at (5, 5) in the root is at (10, 5) in the world; the
        // arm's x axis, turned 45 degrees in the root, is (2, 1) times its cosine there
        {"stretched root", R"(, "scaleX": 2)", {5, 5}, {0, 0}, 26.5651f, 1.58114f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(oneBoneAim(c.target, "", "", c.root));
        const Bone& arm = boneNamed(*skeleton, "arm");
        expectPoint(positionOf(arm), c.position, "position");
        expectAngle(arm.getWorldRotationX(), c.rotation, "rotation");
        EXPECT_NEAR(xAxisLength(arm), c.scaleX, kTolerance);
    }
}

// Constraints run in their order: one that copies the hand before the arm turns sees the hand
// where it was, and the hand itself still follows the turned arm
TEST(SkeletonConstraintOrder, EachConstraintSeesThePoseLeftByTheOnesBeforeIt) {
    struct Case {
        const char* what;
        int ikOrder, copyOrder;
        Vec2 follower;
    };
    const Case cases[] = {
        {"copied before the arm turns", 1, 0, {10, 0}},
        {"copied after the arm turns", 0, 1, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton =
            posed(R"({"bones": [{"name": "root"},
          {"name": "arm", "parent": "root", "length": 10},
          {"name": "hand", "parent": "arm", "x": 10},
          {"name": "follower", "parent": "root"},
          {"name": "target", "parent": "root", "y": 5}],
          "ik": [{"name": "aim", "order": )" +
                  std::to_string(c.ikOrder) + R"(, "bones": ["arm"], "target": "target"}],
          "transform": [{"name": "copy", "order": )" +
                  std::to_string(c.copyOrder) +
                  R"(, "bones": ["follower"], "target": "hand",
            "rotateMix": 0, "scaleMix": 0, "shearMix": 0}]})");
        expectPoint(positionOf(boneNamed(*skeleton, "hand")), {0, 10}, "hand");
        expectPoint(positionOf(boneNamed(*skeleton, "follower")), c.follower, "follower");
    }
}

// Bones hanging on constrained bones move with them, and every bone a constraint names moves;
// here "other" hangs halfway along the upper arm or is the constraint's second bone
TEST(SkeletonConstraintOrder, ChildrenAndEveryNamedBoneFollowTheConstraint) {
    struct Case {
        const char* what;
        std::string json;
        Vec2 child, other;
    };
    const Case cases[] = {
        {"two bones reaching",
         R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 8},
           {"name": "lower", "parent": "upper", "x": 8, "length": 6},
           {"name": "child", "parent": "lower", "x": 6},
           {"name": "other", "parent": "upper", "x": 4},
           {"name": "target", "parent": "root", "x": 10}],
           "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}]})",
         {10, 0},
         {3.2f, -2.4f}},
        // Both moved to the target's (17, 20) keeping their own turns of 10 and 0 degrees
        {"transform",
         R"({"bones": [{"name": "root"}, {"name": "target", "parent": "root", "x": 17, "y": 20},
           {"name": "b", "parent": "root", "rotation": 10},
           {"name": "child", "parent": "b", "x": 10}, {"name": "other", "parent": "root"}],
           "transform": [{"name": "t", "bones": ["b", "other"], "target": "target",
             "rotateMix": 0, "scaleMix": 0, "shearMix": 0}]})",
         {26.84808f, 21.73648f},
         {17, 20}},
        {"path",
         R"({"bones": [{"name": "root"},
           {"name": "b", "parent": "root", "length": 10, "rotation": 90},
           {"name": "child", "parent": "b", "x": 10}, {"name": "other", "parent": "root"}],
           "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
           "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path",
             "vertexCount": 6, "lengths": [100],
             "vertices": [-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 0, 100, 0, 133.333333, 0]
           }}}}],
           "path": [{"name": "along", "target": "rail", "bones": ["b", "other"],
             "positionMode": "fixed", "position": 25, "spacingMode": "fixed", "spacing": 30}]})",
         {35, 0},
         {55, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(c.json);
        expectPoint(positionOf(boneNamed(*skeleton, "child")), c.child, "child");
        expectPoint(positionOf(boneNamed(*skeleton, "other")), c.other, "other");
    }
}

// A target at (20, 10) turned a quarter and scaled 2 by 3, so its x axis is (0, 2) and its y
// axis (-3, 0); the constrained bone "b" at (4, 2) turned 10 degrees, both on an unmoved root
std::string transformed(const std::string& boneFields, const std::string& constraintFields,
                        const std::string& animations = "{}",
                        const std::string& targetScale = R"("scaleX": 2, "scaleY": 3)") {
    return R"({"bones": [{"name": "root"},
      {"name": "target", "parent": "root", "x": 20, "y": 10, "rotation": 90, )" +
           targetScale + R"(},
      {"name": "b", "parent": "root", "x": 4, "y": 2, "rotation": 10)" +
           boneFields + R"(}],
      "transform": [{"name": "t", "bones": ["b"], "target": "target", )" +
           constraintFields + R"(}],
      "animations": )" +
           animations + "}";
}

std::string mixes(float rotate, float translate, float scale, float shear) {
    return R"("rotateMix": )" + std::to_string(rotate) + R"(, "translateMix": )" +
           std::to_string(translate) + R"(, "scaleMix": )" + std::to_string(scale) +
           R"(, "shearMix": )" + std::to_string(shear);
}

TEST(SkeletonTransformConstraint, MovesTheBoneTowardsTheTargetByEachMix) {
    struct Case {
        const char* what;
        std::string bone, constraint;
        Vec2 position;
        float rotation, yRotation, scaleX, scaleY;
    };
    const std::string world, local = R"(, "local": true)", relative = R"(, "relative": true)",
                             relativeLocal = local + relative;
    const Case cases[] = {
        {"nothing mixed", "", mixes(0, 0, 0, 0) + world, {4, 2}, 10, 100, 1, 1},
        {"nothing mixed, local", "", mixes(0, 0, 0, 0) + local, {4, 2}, 10, 100, 1, 1},

        // World, absolute: towards the target's world transform plus the offsets in its space
        {"rotate", "", mixes(1, 0, 0, 0), {4, 2}, 90, 180, 1, 1},
        {"rotate with an offset",
         "",
         mixes(1, 0, 0, 0) + R"(, "rotation": 30)",
         {4, 2},
         120,
         210,
         1,
         1},
        {"rotate with a negative offset",
         "",
         mixes(1, 0, 0, 0) + R"(, "rotation": -30)",
         {4, 2},
         60,
         150,
         1,
         1},
        {"rotate halfway with an offset",
         "",
         mixes(0.5f, 0, 0, 0) + R"(, "rotation": 30)",
         {4, 2},
         65,
         155,
         1,
         1},
        // The offset (5, 1) in the target's space is (-3, 10) from it
        {"translate with an offset",
         "",
         mixes(0, 1, 0, 0) + R"(, "x": 5, "y": 1)",
         {17, 20},
         10,
         100,
         1,
         1},
        {"translate halfway",
         "",
         mixes(0, 0.5f, 0, 0) + R"(, "x": 5, "y": 1)",
         {10.5f, 11},
         10,
         100,
         1,
         1},
        {"scale with an offset",
         "",
         mixes(0, 0, 1, 0) + R"(, "scaleX": 0.5)",
         {4, 2},
         10,
         100,
         2.5f,
         3},
        {"scale halfway",
         "",
         mixes(0, 0, 0.5f, 0) + R"(, "scaleX": 0.5)",
         {4, 2},
         10,
         100,
         1.75f,
         2},
        {"scale of a scaled bone",
         R"(, "scaleX": 2)",
         mixes(0, 0, 1, 0) + R"(, "scaleX": 0.5)",
         {4, 2},
         10,
         100,
         2.5f,
         3},
        {"shear offset", "", mixes(0, 0, 0, 1) + R"(, "shearY": 20)", {4, 2}, 10, 120, 1, 1},
        {"negative shear offset",
         "",
         mixes(0, 0, 0, 1) + R"(, "shearY": -20)",
         {4, 2},
         10,
         80,
         1,
         1},
        {"shear offset halfway",
         "",
         mixes(0, 0, 0, 0.5f) + R"(, "shearY": 20)",
         {4, 2},
         10,
         110,
         1,
         1},
        // The target's axes are square: a sheared bone's become square too
        {"shear undone", R"(, "shearY": 15)", mixes(0, 0, 0, 1), {4, 2}, 10, 100, 1, 1},
        {"shear halfway undone",
         R"(, "shearY": 15)",
         mixes(0, 0, 0, 0.5f),
         {4, 2},
         10,
         107.5f,
         1,
         1},

        // World, relative: the target's world transform added to the bone's
        {"relative rotate with an offset",
         "",
         mixes(1, 0, 0, 0) + R"(, "rotation": 30)" + relative,
         {4, 2},
         130,
         220,
         1,
         1},
        {"relative rotate halfway", "", mixes(0.5f, 0, 0, 0) + relative, {4, 2}, 55, 145, 1, 1},
        {"relative translate",
         "",
         mixes(0, 1, 0, 0) + R"(, "x": 5, "y": 1)" + relative,
         {21, 22},
         10,
         100,
         1,
         1},
        {"relative translate halfway",
         "",
         mixes(0, 0.5f, 0, 0) + R"(, "x": 5, "y": 1)" + relative,
         {12.5f, 12},
         10,
         100,
         1,
         1},
        {"relative scale of a scaled bone",
         R"(, "scaleX": 2)",
         mixes(0, 0, 1, 0) + R"(, "scaleX": 0.5)" + relative,
         {4, 2},
         10,
         100,
         5,
         3},
        {"relative scale halfway",
         "",
         mixes(0, 0, 0.5f, 0) + R"(, "scaleX": 0.5)" + relative,
         {4, 2},
         10,
         100,
         1.75f,
         2},
        {"relative shear offset",
         "",
         mixes(0, 0, 0, 1) + R"(, "shearY": 20)" + relative,
         {4, 2},
         10,
         120,
         1,
         1},

        // Local, absolute: towards the target's local pose plus the offsets
        {"local rotate with an offset",
         "",
         mixes(1, 0, 0, 0) + R"(, "rotation": 30)" + local,
         {4, 2},
         120,
         210,
         1,
         1},
        {"local rotate halfway with an offset",
         "",
         mixes(0.5f, 0, 0, 0) + R"(, "rotation": 30)" + local,
         {4, 2},
         65,
         155,
         1,
         1},
        {"local translate with an offset",
         "",
         mixes(0, 1, 0, 0) + R"(, "x": 5, "y": 1)" + local,
         {25, 11},
         10,
         100,
         1,
         1},
        {"local translate halfway",
         "",
         mixes(0, 0.5f, 0, 0) + R"(, "x": 5, "y": 1)" + local,
         {14.5f, 6.5f},
         10,
         100,
         1,
         1},
        {"local scale with an offset",
         "",
         mixes(0, 0, 1, 0) + R"(, "scaleX": 0.5)" + local,
         {4, 2},
         10,
         100,
         2.5f,
         3},
        {"local scale halfway",
         "",
         mixes(0, 0, 0.5f, 0) + R"(, "scaleX": 0.5)" + local,
         {4, 2},
         10,
         100,
         1.75f,
         2},
        // As in the editor the local shear shows from the frame after it is set: this is the
        // second frame
        {"local shear offset",
         "",
         mixes(0, 0, 0, 1) + R"(, "shearY": 20)" + local,
         {4, 2},
         10,
         120,
         1,
         1},

        // Local, relative: the target's local pose added to the bone's
        {"relative local rotate with an offset",
         "",
         mixes(1, 0, 0, 0) + R"(, "rotation": 30)" + relativeLocal,
         {4, 2},
         130,
         220,
         1,
         1},
        {"relative local rotate halfway with an offset",
         "",
         mixes(0.5f, 0, 0, 0) + R"(, "rotation": 30)" + relativeLocal,
         {4, 2},
         70,
         160,
         1,
         1},
        {"relative local translate",
         "",
         mixes(0, 1, 0, 0) + R"(, "x": 5, "y": 1)" + relativeLocal,
         {29, 13},
         10,
         100,
         1,
         1},
        {"relative local translate halfway",
         "",
         mixes(0, 0.5f, 0, 0) + R"(, "x": 5, "y": 1)" + relativeLocal,
         {16.5f, 7.5f},
         10,
         100,
         1,
         1},
        {"relative local scale of a scaled bone",
         R"(, "scaleX": 2)",
         mixes(0, 0, 1, 0) + R"(, "scaleX": 0.5)" + relativeLocal,
         {4, 2},
         10,
         100,
         5,
         3},
        {"relative local scale halfway of a scaled bone",
         R"(, "scaleX": 2)",
         mixes(0, 0, 0.5f, 0) + R"(, "scaleX": 0.5)" + relativeLocal,
         {4, 2},
         10,
         100,
         3.5f,
         2},
        {"relative local shear halfway",
         "",
         mixes(0, 0, 0, 0.5f) + R"(, "shearY": 20)" + relativeLocal,
         {4, 2},
         10,
         110,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(transformed(c.bone, c.constraint));
        const Bone& b = boneNamed(*skeleton, "b");
        expectPoint(positionOf(b), c.position, "position");
        expectAngle(b.getWorldRotationX(), c.rotation, "x axis");
        expectAngle(yAxisRotation(b), c.yRotation, "y axis");
        EXPECT_NEAR(xAxisLength(b), c.scaleX, kTolerance);
        EXPECT_NEAR(yAxisLength(b), c.scaleY, kTolerance);
    }
}

// A target mirrored along its x axis, which then points down: its offsets turn the other way
TEST(SkeletonTransformConstraint, AMirroredTargetTurnsTheOffsetsTheOtherWay) {
    struct Case {
        const char* what;
        std::string constraint;
        float rotation, yRotation;
    };
    const Case cases[] = {
        {"rotation offset", mixes(1, 0, 0, 0) + R"(, "rotation": 30)", -120, -30},
        {"relative rotation offset", mixes(1, 0, 0, 0) + R"(, "rotation": 30, "relative": true)",
         -110, -20},
        // The target's y axis is 270 degrees from its x axis: the bone's turns by 180, then
        // back by the offset
        {"shear offset", mixes(0, 0, 0, 1) + R"(, "shearY": 20)", 10, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(transformed("", c.constraint, "{}", R"("scaleX": -2, "scaleY": 3)"));
        const Bone& b = boneNamed(*skeleton, "b");
        expectAngle(b.getWorldRotationX(), c.rotation, "x axis");
        expectAngle(yAxisRotation(b), c.yRotation, "y axis");
    }
}

// Handles a third of the way along each side: the curves run at an even speed
const char* const kStraightPath =
    R"("vertexCount": 6, "lengths": [100],
       "vertices": [-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 0, 100, 0, 133.333333, 0])";
// The same line with each handle on its point: slow at the ends, fast in the middle, at
// parameter t it is at 100 (3t^2 - 2t^3)
const char* const kEasedPath =
    R"("vertexCount": 6, "lengths": [100], "vertices": [0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0])";
// A closed square of 100 counter-clockwise from the origin, straight sides at an even speed
const char* const kSquarePath =
    R"("closed": true, "vertexCount": 12, "lengths": [100, 200, 300, 400],
       "vertices": [0, 33.333333, 0, 0, 33.333333, 0,
                    66.666667, 0, 100, 0, 100, 33.333333,
                    100, 66.666667, 100, 100, 66.666667, 100,
                    33.333333, 100, 0, 100, 0, 66.666667])";

// Bones "b1" and "b2" of length 10 at the origin pointing up, and a path shown on the root
std::string onPath(const std::string& path, const std::string& constraint,
                   const std::string& bones = R"(["b1"])", const std::string& animations = "{}",
                   const std::string& rootFields = "") {
    return R"({"bones": [{"name": "root")" + rootFields + R"(},
      {"name": "b1", "parent": "root", "length": 10, "rotation": 90},
      {"name": "b2", "parent": "root", "length": 10, "rotation": 90}],
      "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
      "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path", )" +
           path + R"(}}}}],
      "path": [{"name": "along", "target": "rail", "bones": )" +
           bones + constraint + R"(}],
      "animations": )" +
           animations + "}";
}

TEST(SkeletonPathConstraint, PlacesAndTurnsABoneAlongThePath) {
    struct Case {
        const char* what;
        std::string path, constraint;
        Vec2 position;
        float rotation;
    };
    const std::string evenSpeedOff = std::string(kStraightPath) + R"(, "constantSpeed": false)";
    const std::string fixed = R"(, "positionMode": "fixed", "position": )";
    const Case cases[] = {
        {"a quarter along", kStraightPath, R"(, "position": 0.25)", {25, 0}, 0},
        {"a quarter along, by curve parameter", evenSpeedOff, R"(, "position": 0.25)", {25, 0}, 0},
        {"30 along", kStraightPath, fixed + "30", {30, 0}, 0},
        // Beyond the ends the path goes on straight
        {"before the start", kStraightPath, fixed + "-10", {-10, 0}, 0},
        {"past the end", kStraightPath, fixed + "110", {110, 0}, 0},
        {"before the start, by curve parameter", evenSpeedOff, fixed + "-10", {-10, 0}, 0},
        {"past the end, by curve parameter", evenSpeedOff, fixed + "110", {110, 0}, 0},
        {"half of each mix",
         kStraightPath,
         R"(, "position": 0.25, "rotateMix": 0.5, "translateMix": 0.5)",
         {12.5f, 0},
         45},
        {"turned only", kStraightPath, R"(, "position": 0.25, "translateMix": 0)", {0, 0}, 0},
        {"moved only", kStraightPath, R"(, "position": 0.25, "rotateMix": 0)", {25, 0}, 90},
        {"rotation offset", kStraightPath, R"(, "position": 0.25, "rotation": 30)", {25, 0}, 30},
        {"negative rotation offset",
         kStraightPath,
         R"(, "position": 0.25, "rotation": -30)",
         {25, 0},
         -30},
        // Halfway is the same point by distance and by parameter on the eased line; a quarter
        // is not
        {"eased, halfway", kEasedPath, R"(, "position": 0.5)", {50, 0}, 0},
        {"eased, a quarter by parameter",
         std::string(kEasedPath) + R"(, "constantSpeed": false)",
         R"(, "position": 0.25)",
         {15.625f, 0},
         0},
        // Round a closed path, both ways
        {"closed, five eighths round", kSquarePath, R"(, "position": 0.625)", {50, 100}, 180},
        {"closed, backwards from the start", kSquarePath, fixed + "-50", {0, 50}, -90},
        {"closed, more than once round", kSquarePath, fixed + "450", {50, 0}, 0},
        {"closed, backwards, by curve parameter",
         std::string(kSquarePath) + R"(, "constantSpeed": false)",
         fixed + "-50",
         {0, 50},
         -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(onPath(c.path, c.constraint));
        const Bone& b1 = boneNamed(*skeleton, "b1");
        expectPoint(positionOf(b1), c.position, "position");
        expectAngle(b1.getWorldRotationX(), c.rotation, "rotation");
        EXPECT_NEAR(xAxisLength(b1), 1, kTolerance);
    }
}

TEST(SkeletonPathConstraint, ConstantSpeedSpreadsByDistance) {
    // On the eased line a quarter by distance is 25 along, within what the runtime's ten
    // pieces per curve make of it; by parameter it would be 15.6
    auto skeleton = posed(onPath(kEasedPath, R"(, "position": 0.25)"));
    EXPECT_NEAR(boneNamed(*skeleton, "b1").worldX, 25, 0.25f);
}

// A path shown on a root stretched twice along x is 200 long in the world: positions, fixed or
// in percent, stretch with it
TEST(SkeletonPathConstraint, PositionsFollowAStretchedPath) {
    struct Case {
        const char* what;
        std::string path, constraint;
        float x;
    };
    const std::string byParameter = std::string(kStraightPath) + R"(, "constantSpeed": false)";
    const Case cases[] = {
        {"fixed", kStraightPath, R"(, "positionMode": "fixed", "position": 30)", 60},
        {"fixed, by curve parameter", byParameter, R"(, "positionMode": "fixed", "position": 30)",
         60},
        {"percent", kStraightPath, R"(, "position": 0.25)", 50},
        {"percent, by curve parameter", byParameter, R"(, "position": 0.25)", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(onPath(c.path, c.constraint, R"(["b1"])", "{}", R"(, "scaleX": 2)"));
        const Bone& b1 = boneNamed(*skeleton, "b1");
        expectPoint(positionOf(b1), {c.x, 0}, "position");
        expectAngle(b1.getWorldRotationX(), 0, "rotation");
    }
}

// The path is posed before the bones that follow it, in the same frame, whether it hangs on its
// slot's bone or is weighted to another
TEST(SkeletonPathConstraint, BonesFollowAMovedPathInTheSameFrame) {
    struct Case {
        const char* what;
        std::string slotBone, vertices;
    };
    const Case cases[] = {
        {"on the slot's bone", "rail",
         "[-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 0, 100, 0, 133.333333, 0]"},
        {"weighted to another bone", "root",
         "[1, 1, -33.333333, 0, 1, 1, 1, 0, 0, 1, 1, 1, 33.333333, 0, 1, "
         "1, 1, 66.666667, 0, 1, 1, 1, 100, 0, 1, 1, 1, 133.333333, 0, 1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(R"({"bones": [{"name": "root"},
          {"name": "rail", "parent": "root", "y": 50},
          {"name": "b1", "parent": "root", "length": 10, "rotation": 90}],
          "slots": [{"name": "rail", "bone": ")" +
                              c.slotBone + R"(", "attachment": "rail"}],
          "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path",
            "vertexCount": 6, "lengths": [100], "vertices": )" +
                              c.vertices + R"(}}}}],
          "path": [{"name": "along", "target": "rail", "bones": ["b1"], "position": 0.25}]})");
        Bone& b1 = boneNamed(*skeleton, "b1");
        expectPoint(positionOf(b1), {25, 50}, "set up");
        boneNamed(*skeleton, "rail").y = 80;
        skeleton->updateWorldTransform();
        expectPoint(positionOf(b1), {25, 80}, "after the path moved");
        expectAngle(b1.getWorldRotationX(), 0, "rotation");
    }
}

TEST(SkeletonPathConstraint, SpacesBonesAlongThePath) {
    struct Case {
        const char* what;
        std::string constraint;
        Vec2 first, second;
        float rotation, firstLength;
    };
    const Case cases[] = {
        // Length spacing adds the gap to each bone's length
        {"length spacing",
         R"(, "positionMode": "fixed", "position": 10, "spacing": 5)",
         {10, 0},
         {25, 0},
         0,
         1},
        {"fixed spacing",
         R"(, "positionMode": "fixed", "position": 10, "spacingMode": "fixed", "spacing": 15)",
         {10, 0},
         {25, 0},
         0,
         1},
        {"percent spacing",
         R"(, "position": 0.1, "spacingMode": "percent", "spacing": 0.15)",
         {10, 0},
         {25, 0},
         0,
         1},
        // A chain puts each bone at the tip of the one before it
        {"chain",
         R"(, "spacingMode": "fixed", "spacing": 20, "rotateMode": "chain")",
         {0, 0},
         {10, 0},
         0,
         1},
        // Chain scale stretches each bone to reach the next point
        {"chain scale",
         R"(, "spacingMode": "fixed", "spacing": 20, "rotateMode": "chainScale")",
         {0, 0},
         {20, 0},
         0,
         2},
        {"chain scale, half rotate mix",
         R"(, "spacingMode": "fixed", "spacing": 20, "rotateMode": "chainScale", "rotateMix": 0.5)",
         {0, 0},
         {20, 0},
         45,
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = posed(onPath(kStraightPath, c.constraint, R"(["b1", "b2"])"));
        const Bone& b1 = boneNamed(*skeleton, "b1");
        const Bone& b2 = boneNamed(*skeleton, "b2");
        expectPoint(positionOf(b1), c.first, "first");
        expectPoint(positionOf(b2), c.second, "second");
        expectAngle(b1.getWorldRotationX(), c.rotation, "first's rotation");
        expectAngle(b2.getWorldRotationX(), c.rotation, "second's rotation");
        EXPECT_NEAR(xAxisLength(b1), c.firstLength, kTolerance);
    }
}

void applyAnimation(Skeleton& skeleton, float time, float alpha = 1,
                    MixBlend blend = MixBlend::First, MixDirection direction = MixDirection::In) {
    ASSERT_EQ(skeleton.getData().animations.size(), 1u);
    skeleton.getData().animations[0].apply(skeleton, time, time, false, nullptr, alpha, blend,
                                           direction);
    skeleton.updateWorldTransform();
}

TEST(SkeletonConstraintTimelines, IkMixAndSoftnessMoveBetweenKeys) {
    auto skeleton = posed(twoBoneChain(
        {10, 0}, "",
        R"({"a": {"ik": {"reach": [{"mix": 0}, {"time": 1, "mix": 1, "softness": 4}]}}})"));
    IkConstraint& ik = skeleton->getIkConstraints()[0];
    applyAnimation(*skeleton, 0.5f);
    EXPECT_NEAR(ik.mix, 0.5f, kTolerance);
    EXPECT_NEAR(ik.softness, 2, kTolerance);
    // A softness of 2 does not reach 10 away: the half mix pose
    expectChainPose(*skeleton, {{7.58947f, -2.52982f}, 26.5651f, {12.95603f, 0.15346f}});
    applyAnimation(*skeleton, 2);
    EXPECT_NEAR(ik.mix, 1, kTolerance);
    EXPECT_NEAR(ik.softness, 4, kTolerance);
    // Half applied from the last key's values, the mix goes half way back to the key at 0.5
    applyAnimation(*skeleton, 0.5f, 0.5f);
    EXPECT_NEAR(ik.mix, 0.75f, kTolerance);
    EXPECT_NEAR(ik.softness, 3, kTolerance);
}

TEST(SkeletonConstraintTimelines, IkSwitchesHoldUntilTheNextKey) {
    auto skeleton = posed(twoBoneChain({10, 0}, "", R"({"a": {"ik": {"reach": [
        {"time": 0.5},
        {"time": 1, "bendPositive": false, "stretch": true, "compress": true}]}}})"));
    IkConstraint& ik = skeleton->getIkConstraints()[0];
    struct Step {
        float time;
        int bend;
        bool switched;
    };
    // Before the first key the setup values come back
    const Step steps[] = {{0.9f, 1, false}, {1, -1, true}, {2, -1, true},
                          {0.6f, 1, false}, {1, -1, true}, {0.2f, 1, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        applyAnimation(*skeleton, step.time);
        EXPECT_EQ(ik.bendDirection, step.bend);
        EXPECT_EQ(ik.stretch, step.switched);
        EXPECT_EQ(ik.compress, step.switched);
        expectPoint(positionOf(boneNamed(*skeleton, "lower")), {6.4f, -4.8f * float(step.bend)},
                    "elbow");
    }
    // Fading out, the switches keep their setup values
    applyAnimation(*skeleton, 2, 1, MixBlend::Setup, MixDirection::Out);
    EXPECT_EQ(ik.bendDirection, 1);
    EXPECT_FALSE(ik.stretch);
}

TEST(SkeletonConstraintTimelines, TransformMixesMoveBetweenKeys) {
    auto skeleton = posed(transformed("", mixes(1, 1, 1, 1) + R"(, "x": 5, "y": 1)",
                                      R"({"a": {"transform": {"t": [
        {"time": 1, "rotateMix": 0, "translateMix": 0, "scaleMix": 0, "shearMix": 0},
        {"time": 2, "rotateMix": 1, "translateMix": 0.8, "scaleMix": 0.6, "shearMix": 0.4}]}}})"));
    TransformConstraint& t = skeleton->getTransformConstraints()[0];
    applyAnimation(*skeleton, 1.5f);
    EXPECT_NEAR(t.rotateMix, 0.5f, kTolerance);
    EXPECT_NEAR(t.translateMix, 0.4f, kTolerance);
    EXPECT_NEAR(t.scaleMix, 0.3f, kTolerance);
    EXPECT_NEAR(t.shearMix, 0.2f, kTolerance);
    // From (4, 2) four tenths of the way to (17, 20)
    expectPoint(positionOf(boneNamed(*skeleton, "b")), {9.2f, 9.2f}, "position");
    // Before the first key the setup mixes come back
    applyAnimation(*skeleton, 0.5f);
    EXPECT_NEAR(t.rotateMix, 1, kTolerance);
    EXPECT_NEAR(t.translateMix, 1, kTolerance);
    EXPECT_NEAR(t.scaleMix, 1, kTolerance);
    EXPECT_NEAR(t.shearMix, 1, kTolerance);
    expectPoint(positionOf(boneNamed(*skeleton, "b")), {17, 20}, "position");
}

TEST(SkeletonConstraintTimelines, PathPositionSpacingAndMixesMoveBetweenKeys) {
    auto skeleton = posed(onPath(kStraightPath, R"(, "rotateMix": 0, "translateMix": 0)",
                                 R"(["b1", "b2"])", R"({"a": {"path": {"along": {
        "position": [{"position": 0}, {"time": 1, "position": 0.5}],
        "spacing": [{"spacing": 0}, {"time": 1, "spacing": 10}],
        "mix": [{"rotateMix": 0, "translateMix": 0},
                {"time": 1, "rotateMix": 1, "translateMix": 0.5}]}}}})"));
    PathConstraint& path = skeleton->getPathConstraints()[0];
    applyAnimation(*skeleton, 0.5f);
    EXPECT_NEAR(path.position, 0.25f, kTolerance);
    EXPECT_NEAR(path.spacing, 5, kTolerance);
    EXPECT_NEAR(path.rotateMix, 0.5f, kTolerance);
    EXPECT_NEAR(path.translateMix, 0.25f, kTolerance);
    // A quarter of the way to 25 along, half turned from straight up to along the path; the
    // second bone a quarter of the way to 25 + 10 + 5
    const Bone& b1 = boneNamed(*skeleton, "b1");
    expectPoint(positionOf(b1), {6.25f, 0}, "first");
    expectAngle(b1.getWorldRotationX(), 45, "first's rotation");
    expectPoint(positionOf(boneNamed(*skeleton, "b2")), {10, 0}, "second");
}

}  // namespace
}  // namespace engine

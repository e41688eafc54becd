#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include "engine/skeleton/MeshAttachment.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectAllNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kTolerance) << i;
}

// A parent bone and a child at (10, 0) in it; both given as JSON fields
std::string parentAndChild(const std::string& parent, const std::string& child) {
    return R"({"bones": [{"name": "root"}, {"name": "parent", "parent": "root", )" + parent +
           R"(}, {"name": "child", "parent": "parent", "x": 10, )" + child + "}]}";
}

TEST(SkeletonPose, ChildBonesFollowTheirParentsAsTheirModeSays) {
    struct Case {
        const char* what;
        std::string parent, child;
        Vec2 position, xAxis, yAxis;
    };
    const Case cases[] = {
        {"turned parent",
         R"("x": 5, "rotation": 90)",
         R"("transform": "normal")",
         {5, 10},
         {0, 1},
         {-1, 0}},
        {"scaled parent",
         R"("scaleX": 2, "scaleY": 2)",
         R"("rotation": 90)",
         {20, 0},
         {0, 2},
         {-2, 0}},
        // The child turned a quarter inside a parent stretched along x only: its own x axis
        // points up unstretched, its y axis points left and is stretched
        {"non-uniform scale", R"("scaleX": 2)", R"("rotation": 90)", {20, 0}, {0, 1}, {-2, 0}},
        {"shear", R"("shearX": 0)", R"("shearY": -45)", {10, 0}, {1, 0}, {0.7071068f, 0.7071068f}},
        {"only translation",
         R"("rotation": 90, "scaleX": 3)",
         R"("transform": "onlyTranslation")",
         {0, 30},
         {1, 0},
         {0, 1}},
        {"no rotation",
         R"("rotation": 90, "scaleX": 2, "scaleY": 2)",
         R"("transform": "noRotationOrReflection")",
         {0, 20},
         {2, 0},
         {0, 2}},
        {"no scale",
         R"("rotation": 90, "scaleX": 3, "scaleY": 3)",
         R"("transform": "noScale")",
         {0, 30},
         {0, 1},
         {-1, 0}},
        // A mirrored parent: noScale keeps the mirror, noScaleOrReflection turns instead
        {"no scale, mirrored",
         R"("scaleX": -1)",
         R"("transform": "noScale")",
         {-10, 0},
         {-1, 0},
         {0, 1}},
        {"no scale or reflection, mirrored",
         R"("scaleX": -1)",
         R"("transform": "noScaleOrReflection")",
         {-10, 0},
         {-1, 0},
         {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skeleton skeleton(fixtures::readSkeleton(parentAndChild(c.parent, c.child)));
        const Bone* child = skeleton.findBone("child");
        ASSERT_NE(child, nullptr);
        expectNear({child->worldX, child->worldY}, c.position);
        expectNear({child->a, child->c}, c.xAxis);
        expectNear({child->b, child->d}, c.yAxis);
    }
}

TEST(SkeletonPose, TheSkeletonScaleMultipliesLengthsAndPositionsAtLoad) {
    auto data = fixtures::readSkeleton(
        R"({"bones": [{"name": "root", "x": 4, "y": -2, "length": 10, "scaleX": 3}]})", 0.5f);
    EXPECT_FLOAT_EQ(data->bones[0].x, 2);
    EXPECT_FLOAT_EQ(data->bones[0].y, -1);
    EXPECT_FLOAT_EQ(data->bones[0].length, 5);
    // Bone scale is a ratio, not a length
    EXPECT_FLOAT_EQ(data->bones[0].scaleX, 3);
}

// A bone at (100, 50) turned a quarter, showing a region attachment of the given fields
std::vector<float> regionCorners(const std::string& attachment) {
    Skeleton skeleton(fixtures::readSkeleton(R"({
      "bones": [{"name": "root", "x": 100, "y": 50, "rotation": 90}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": [{"name": "default", "attachments": {"s": {"a": )" +
                                             attachment + "}}}]}"));
    return skeleton.computeWorldVertices(skeleton.getSlots()[0]);
}

TEST(SkeletonPose, RegionCornersAllowForStrippedWhitespaceAndTheirPlacement) {
    struct Case {
        const char* what;
        std::string attachment;
        // Bottom-right, bottom-left, top-left, top-right in the bone's space
        std::vector<Vec2> local;
    };
    // "tall" was 14 x 24, packed as 10 x 20 with 1 left and 3 below stripped; the attachment is
    // twice that size, so every packed pixel covers two units
    const Case cases[] = {
        {"full region",
         R"({"name": "square", "width": 16, "height": 16})",
         {{8, -8}, {-8, -8}, {-8, 8}, {8, 8}}},
        {"stripped and packed on its side",
         R"({"path": "tall", "width": 28, "height": 48})",
         {{8, -18}, {-12, -18}, {-12, 22}, {8, 22}}},
        {"moved, turned and scaled",
         R"({"path": "square", "x": 5, "y": 1, "rotation": 90, "scaleX": 2, "width": 16, "height": 16})",
         {{13, 17}, {13, -15}, {-3, -15}, {-3, 17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> world = regionCorners(c.attachment);
        ASSERT_EQ(world.size(), 8u);
        for (size_t i = 0; i < 4; ++i) {
            // The bone turns (x, y) into (-y, x) and moves it to (100, 50)
            expectNear({world[2 * i], world[2 * i + 1]}, {100 - c.local[i].y, 50 + c.local[i].x});
        }
    }
}

TEST(SkeletonPose, RegionTextureCornersFollowHowTheRegionIsStored) {
    auto data = fixtures::readSkeleton(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "square"},
                {"name": "t", "bone": "root", "attachment": "tall"}],
      "skins": [{"name": "default", "attachments": {"s": {"square": {"width": 16, "height": 16}},
                                                    "t": {"tall": {"width": 14, "height": 24}}}}]})");
    Skeleton skeleton(data);
    const float q = 16 / 64.0f;
    // Corners bottom-right, bottom-left, top-left, top-right; v grows downwards
    EXPECT_EQ(skeleton.getSlots()[0].attachment->getTexturedPart()->uvs,
              (std::vector<float>{q, q, 0, q, 0, 0, q, 0}));
    // Turned a quarter counter-clockwise on the page: the picture's bottom-left is the
    // packed area's bottom-right
    const float u0 = 16 / 64.0f, u1 = 36 / 64.0f, v1 = 10 / 64.0f;
    EXPECT_EQ(skeleton.getSlots()[1].attachment->getTexturedPart()->uvs,
              (std::vector<float>{u1, 0, u1, v1, u0, v1, u0, 0}));
}

TEST(SkeletonPose, SetupBoundsMatchTheBoxTheFileGives) {
    auto data = fixtures::readSkeleton(R"({
      "skeleton": {"spine": "3.8.99", "x": -18, "y": -18, "width": 26, "height": 48},
      "bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 10, "rotation": 180}],
      "slots": [{"name": "s", "bone": "root", "attachment": "tall", "color": "ffffff00"},
                {"name": "t", "bone": "up", "attachment": "square"}],
      "skins": [{"name": "default", "attachments": {
        "s": {"tall": {"x": -6, "width": 28, "height": 48}},
        "t": {"square": {"x": 0, "y": -12, "width": 16, "height": 16}}}}]})");
    Skeleton skeleton(data);
    auto bounds = skeleton.computeBounds();
    ASSERT_TRUE(bounds);
    // The invisible slot counts too
    EXPECT_NEAR(bounds->getMinX(), data->setupBounds.getMinX(), 0.05f);
    EXPECT_NEAR(bounds->getMinY(), data->setupBounds.getMinY(), 0.05f);
    EXPECT_NEAR(bounds->size.width, data->setupBounds.size.width, 0.05f);
    EXPECT_NEAR(bounds->size.height, data->setupBounds.size.height, 0.05f);
}

TEST(SkeletonPose, MeshVerticesFollowTheirBonesByWeight) {
    auto data = fixtures::readSkeleton(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
      "slots": [{"name": "plain", "bone": "arm", "attachment": "m"},
                {"name": "weighted", "bone": "root", "attachment": "w"}],
      "skins": [{"name": "default", "attachments": {
        "plain": {"m": {"type": "mesh", "path": "square", "uvs": [0, 0, 1, 0, 0, 1],
                        "triangles": [0, 1, 2], "vertices": [0, 0, 2, 0, 0, 2]}},
        "weighted": {"w": {"type": "mesh", "path": "square", "uvs": [0, 0, 1, 1],
                           "triangles": [],
                           "vertices": [1, 0, 4, 4, 1,
                                        2, 0, 0, 0, 0.5, 1, 0, 0, 0.5]}}}}]})");
    ASSERT_EQ(data->bones.size(), 2u);
    Skeleton skeleton(data);
    skeleton.findBone("arm")->y = 6;
    skeleton.updateWorldTransform();

    expectAllNear(skeleton.computeWorldVertices(*skeleton.findSlot("plain")),
                  {10, 6, 12, 6, 10, 8});
    // The second vertex is half on the root at (0, 0), half on the arm at (10, 6)
    expectAllNear(skeleton.computeWorldVertices(*skeleton.findSlot("weighted")), {4, 4, 5, 3});
    // Mesh texture coordinates are fractions of the region
    EXPECT_EQ(skeleton.findSlot("plain")->attachment->getTexturedPart()->uvs,
              (std::vector<float>{0, 0, 0.25f, 0, 0, 0.25f}));
}

}  // namespace
}  // namespace engine

#include "engine/render/FrameCover.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

const Rect kFrame(0, 0, 100, 50);

Texture* picture(uint8_t cornerAlpha) {
    std::vector<uint8_t> rgba(2 * 2 * 4, 255);
    // Index 3 is the alpha of the first pixel; the other three pixels stay at 255. One pixel is
    // thus enough to make a texture count as not opaque.
    rgba[3] = cornerAlpha;
    return Texture::createWithPixels(2, 2, std::move(rgba), "picture");
}

// Corners bottom-left, bottom-right, top-left, top-right
std::array<Vertex, 4> rect(float x0, float y0, float x1, float y1, uint8_t alpha = 255) {
    const Color4B c{255, 255, 255, alpha};
    return {{{x0, y0, c, 0, 1}, {x1, y0, c, 1, 1}, {x0, y1, c, 0, 0}, {x1, y1, c, 1, 0}}};
}

class FrameCoverTest : public ::testing::Test {
protected:
    // The textures are held as plain pointers and left to the autorelease pool, so it is drained
    // after each test. They must not be used beyond that.
    ~FrameCoverTest() override { AutoreleasePool::current().drain(); }

    const Texture* opaque = picture(255);
    const Texture* otherOpaque = picture(255);
    const Texture* clear = picture(0);
};

TEST_F(FrameCoverTest, DrawingStartsAtTheLastOpaquePictureOverTheWholeFrame) {
    struct Quad {
        const Texture* texture;
        std::array<Vertex, 4> corners;
        BlendMode blend = BlendMode::Normal;
    };
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        size_t batch;
        uint32_t firstIndex;
        // Nothing from before shows, so the frame needs no clearing
        bool covered;
    };
    const auto whole = rect(0, 0, 100, 50);
    const auto small = rect(10, 10, 20, 20);
    const Case cases[] = {
        {"nothing covers the frame", {{opaque, small}}, 0, 0, false},
        {"the first quad covers it", {{opaque, whole}, {clear, small}}, 0, 0, true},
        {"a cover hides the batches before it", {{clear, small}, {opaque, whole}}, 1, 6, true},
        {"the last cover of a batch",
         {{opaque, whole}, {opaque, small}, {opaque, whole}},
         0,
         12,
         true},
        {"a cover larger than the frame",
         {{clear, small}, {opaque, rect(-9, -9, 109, 59)}},
         1,
         6,
         true},
        {"one transparent pixel", {{opaque, small}, {clear, whole}}, 0, 0, false},
        {"faded", {{clear, small}, {opaque, rect(0, 0, 100, 50, 254)}}, 0, 0, false},
        {"added light", {{clear, small}, {opaque, whole, BlendMode::Additive}}, 0, 0, false},
        {"one unit short of an edge", {{clear, small}, {opaque, rect(0, 0, 99, 50)}}, 0, 0, false},
        {"one unit short of the left",
         {{clear, small}, {opaque, rect(1, 0, 100, 50)}},
         0,
         0,
         false},
        {"one unit short of the bottom",
         {{clear, small}, {opaque, rect(0, 1, 100, 50)}},
         0,
         0,
         false},
        {"one unit short of the top", {{clear, small}, {opaque, rect(0, 0, 100, 49)}}, 0, 0, false},
        {"within the slack of every edge",
         {{clear, small}, {opaque, rect(0.005f, 0.005f, 99.995f, 49.995f)}},
         1,
         6,
         true},
        {"a later cover of another picture", {{opaque, whole}, {otherOpaque, whole}}, 1, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        for (const Quad& q : c.quads) list.addQuad(q.texture, q.blend, q.corners.data());
        const DrawStart start = firstVisibleDraw(list, kFrame);
        EXPECT_EQ(start.batch, c.batch);
        EXPECT_EQ(start.firstIndex, c.firstIndex);
        EXPECT_EQ(start.covered, c.covered);
    }
}

// A window wider and taller than the frame shows the scene beyond it: a picture hides what was
// drawn before only when it reaches the edges of all that is shown
TEST_F(FrameCoverTest, AnAreaBeyondTheFrameMustBeCoveredToTheEdgesShown) {
    // 20 units beside the frame on each side, 10 above and below it
    const Rect shown(-20, -10, 140, 70);
    struct Case {
        const char* what;
        std::array<Vertex, 4> corners;
        bool covered;
    };
    const Case cases[] = {
        {"the frame alone", rect(0, 0, 100, 50), false},
        {"all that is shown", rect(-20, -10, 120, 60), true},
        {"wider than shown", rect(-30, -20, 130, 70), true},
        {"one unit short on the left", rect(-19, -10, 120, 60), false},
        {"one unit short on the right", rect(-20, -10, 119, 60), false},
        {"one unit short at the bottom", rect(-20, -9, 120, 60), false},
        {"one unit short at the top", rect(-20, -10, 120, 59), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.addQuad(clear, BlendMode::Normal, rect(-15, 20, -5, 30).data());
        list.addQuad(opaque, BlendMode::Normal, c.corners.data());
        const DrawStart start = firstVisibleDraw(list, shown);
        EXPECT_EQ(start.covered, c.covered);
        EXPECT_EQ(start.batch, c.covered ? 1u : 0u);
    }
}

TEST_F(FrameCoverTest, TrianglesThatLeaveAPartOfTheFrameUncoveredHideNothing) {
    struct Case {
        const char* what;
        std::array<Vertex, 4> corners;
        std::array<int, 6> indices;
    };
    const Color4B white{255, 255, 255, 255};
    // In the first two cases each triangle has half the frame's area, 2500 of 5000, so the areas
    // add up to the full frame although part of it stays bare. Comparing areas or bounding boxes
    // would accept them.
    const Case cases[] = {
        // Both below a different diagonal: the top-left and top-right corners stay out
        {"two halves of different diagonals", rect(0, 0, 100, 50), {0, 1, 3, 0, 1, 2}},
        {"one half twice", rect(0, 0, 100, 50), {0, 1, 3, 0, 1, 3}},
        // Its box holds the frame, its corners do not
        {"a turned square",
         {{{-50, 25, white}, {50, -50, white}, {50, 100, white}, {150, 25, white}}},
         {0, 1, 3, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        // This quad comes first so that a wrong acceptance shows: the triangles have another
        // texture and would be reported as batch 1, index 6.
        list.addQuad(opaque, BlendMode::Normal, rect(10, 10, 20, 20).data());
        list.addTriangles(otherOpaque, BlendMode::Normal, c.corners.data(), 4, c.indices.data(), 6);
        const DrawStart start = firstVisibleDraw(list, kFrame);
        EXPECT_EQ(start.batch, 0u);
        EXPECT_EQ(start.firstIndex, 0u);
        EXPECT_FALSE(start.covered);
    }
}

}  // namespace
}  // namespace engine

/*
 * Checks how a DrawList turns quads and triangles into shared vertex and index arrays plus a row
 * of batches, and how a CaptureRenderer keeps the result. The tests add shapes in draw order, then
 * compare the batches or the raw arrays with values worked out by hand. Two placeholder textures
 * stand for two different pictures, and a null texture stands for solid colour.
 */
#include "engine/render/DrawList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/render/Texture.h"
#include "engine/testing/CaptureRenderer.h"

namespace engine {
namespace {

// Corners bottom-left, bottom-right, top-left, top-right of a unit square at (x, 0)
std::array<Vertex, 4> quadAt(float x) {
    // The texture's v runs against y: the bottom corners at y 0 have v 1 and the top ones have v
    // 0.
    return {{{x, 0, {}, 0, 1}, {x + 1, 0, {}, 1, 1}, {x, 1, {}, 0, 0}, {x + 1, 1, {}, 1, 0}}};
}

class DrawListTest : public ::testing::Test {
protected:
    // There is no TestHarness here to empty the autorelease pool, so the fixture does it once the
    // test body is done with its textures.
    ~DrawListTest() override { AutoreleasePool::current().drain(); }

    const Texture* a = Texture::createPlaceholder("a");
    const Texture* b = Texture::createPlaceholder("b");
};

TEST_F(DrawListTest, ConsecutiveQuadsShareABatchOnlyWithTheSameTextureAndBlend) {
    struct Quad {
        const Texture* texture;
        BlendMode blend;
    };
    struct Batch {
        const Texture* texture;
        BlendMode blend;
        uint32_t firstIndex, indexCount;
    };
    // Offsets and counts are in indices, six to a quad. Two joined quads give one batch (0, 12); a
    // change of texture or blend starts the second batch at index 6.
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::vector<Batch> batches;
    } cases[] = {
        {"same", {{a, BlendMode::Normal}, {a, BlendMode::Normal}}, {{a, BlendMode::Normal, 0, 12}}},
        {"other texture",
         {{a, BlendMode::Normal}, {b, BlendMode::Normal}},
         {{a, BlendMode::Normal, 0, 6}, {b, BlendMode::Normal, 6, 6}}},
        {"other blend",
         {{a, BlendMode::Normal}, {a, BlendMode::Additive}},
         {{a, BlendMode::Normal, 0, 6}, {a, BlendMode::Additive, 6, 6}}},
        // Draw order wins over batching: the third quad must stay above the second
        {"back to the first",
         {{a, BlendMode::Normal}, {b, BlendMode::Normal}, {a, BlendMode::Normal}},
         {{a, BlendMode::Normal, 0, 6},
          {b, BlendMode::Normal, 6, 6},
          {a, BlendMode::Normal, 12, 6}}},
        {"solid colour",
         {{nullptr, BlendMode::Normal}, {nullptr, BlendMode::Normal}, {a, BlendMode::Normal}},
         {{nullptr, BlendMode::Normal, 0, 12}, {a, BlendMode::Normal, 12, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        for (size_t i = 0; i < c.quads.size(); ++i) {
            list.addQuad(c.quads[i].texture, c.quads[i].blend, quadAt(float(i)).data());
        }
        // An assert, because the loop below indexes the list's batches by the expected count.
        ASSERT_EQ(list.batches().size(), c.batches.size());
        for (size_t i = 0; i < c.batches.size(); ++i) {
            SCOPED_TRACE(i);
            const DrawBatch& got = list.batches()[i];
            EXPECT_EQ(got.texture, c.batches[i].texture);
            EXPECT_EQ(got.blend, c.batches[i].blend);
            EXPECT_EQ(got.firstIndex, c.batches[i].firstIndex);
            EXPECT_EQ(got.indexCount, c.batches[i].indexCount);
        }
    }
}

TEST_F(DrawListTest, IndicesPointAtTheirOwnVerticesAfterJoining) {
    DrawList list;
    list.addQuad(a, BlendMode::Normal, quadAt(0).data());
    const Vertex triangle[3] = {{5, 5, {1, 2, 3, 4}, 0, 0}, {6, 5, {}, 1, 0}, {5, 6, {}, 0, 1}};
    // An order other than 0, 1, 2 shows that the caller's indices are kept and shifted, not
    // replaced by a running count.
    const int order[3] = {2, 0, 1};
    list.addTriangles(a, BlendMode::Normal, triangle, 3, order, 3);

    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.vertices().size(), 7u);
    // The quad holds vertices 0 to 3, so the triangle's own 2, 0, 1 each move up by 4 to 6, 4, 5.
    EXPECT_THAT(list.indices(), ::testing::ElementsAre(0, 1, 2, 2, 1, 3, 6, 4, 5));
    // The joined triangle's indices reach its own vertices, not the quad's
    const Vertex& first = list.vertices()[size_t(list.indices()[7])];
    EXPECT_EQ(first.x, 5);
    EXPECT_EQ(first.color, (Color4B{1, 2, 3, 4}));
}

TEST_F(DrawListTest, NothingToDrawAddsNoBatch) {
    DrawList list;
    const Vertex lone[1] = {};
    // A vertex without indices draws nothing, so it must not open an empty batch.
    list.addTriangles(a, BlendMode::Normal, lone, 1, nullptr, 0);
    EXPECT_TRUE(list.empty());

    list.addQuad(a, BlendMode::Normal, quadAt(0).data());
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(list.indices().empty());
}

TEST_F(DrawListTest, TheCaptureKeepsItsOwnCopyOfTheLastFrame) {
    CaptureRenderer capture;
    DrawList list;
    list.addQuad(a, BlendMode::Multiply, quadAt(0).data());
    capture.render(list, {1024, 768});
    list.clear();
    list.addQuad(b, BlendMode::Screen, quadAt(1).data());
    list.addQuad(a, BlendMode::Screen, quadAt(2).data());
    capture.render(list, {1024, 768});
    // Cleared before the checks, so what they read can't come from the list itself. A capture that
    // piled up frames would show three batches, with the first vertex at x 0.
    list.clear();

    EXPECT_EQ(capture.framesRendered(), 2);
    ASSERT_EQ(capture.lastFrame().batches().size(), 2u);
    EXPECT_EQ(capture.lastFrame().batches()[0].texture, b);
    EXPECT_EQ(capture.lastFrame().vertices()[0].x, 1);
}

}  // namespace
}  // namespace engine

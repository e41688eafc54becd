/*
 * Tests the check that tells whether triangles show a texture texel for pixel, moved by whole
 * pixels and nothing else. A small mesh builder collects vertices and indices through chained
 * calls, and a table pairs meshes that are moved, scaled, flipped or spoilt in one triangle with
 * the expected answer. The check reads each mesh through raw pointers into the mesh's own arrays.
 */
#include "engine/render/PixelExact.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

// The sides differ, so that mixing up the two axes changes the coordinates.
constexpr int kWide = 64, kHigh = 32;

// Positions in output pixels, origin top-left
struct Mesh {
    std::vector<Vertex> vertices;
    // Three per triangle, each an index into vertices.
    std::vector<int> indices;

    // A corner showing texel (tx, ty) of the texture at pixel (x, y)
    int corner(float x, float y, float tx, float ty) {
        vertices.push_back({x, y, {}, tx / kWide, ty / kHigh});
        return int(vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // The texels from (tx0, ty0) to (tx1, ty1) over the pixels from (x0, y0) to (x1, y1)
    Mesh& quad(float x0, float y0, float x1, float y1, float tx0, float ty0, float tx1, float ty1) {
        // The corners are added in a fixed order: top left, top right, bottom left, bottom right.
        // The test below relies on it when it picks vertices 0, 1 and 3 by number.
        const int topLeft = corner(x0, y0, tx0, ty0), topRight = corner(x1, y0, tx1, ty0);
        const int bottomLeft = corner(x0, y1, tx0, ty1), bottomRight = corner(x1, y1, tx1, ty1);
        triangle(topLeft, topRight, bottomLeft);
        triangle(topRight, bottomRight, bottomLeft);
        return *this;
    }
    // The whole texture from (x, y), scaled
    Mesh& picture(float x, float y, float scaleX = 1, float scaleY = 1) {
        return quad(x, y, x + kWide * scaleX, y + kHigh * scaleY, 0, 0, kWide, kHigh);
    }
    // The texture's outline as bands of rows and a fan, each corner on its texel moved by (dx, dy)
    Mesh& outline(float dx, float dy) {
        quad(dx + 8, dy, dx + 40, dy + 10, 8, 0, 40, 10);
        quad(dx, dy + 10, dx + 64, dy + 24, 0, 10, 64, 24);
        const float fan[][2] = {{8, 24}, {56, 24}, {48, 32}, {20, 32}, {10, 28}};
        const int first = int(vertices.size());
        for (const auto& p : fan) corner(dx + p[0], dy + p[1], p[0], p[1]);
        // Five corners make three triangles that share the first: 0 1 2, 0 2 3 and 0 3 4.
        for (int i = 1; i + 1 < 5; ++i) triangle(first, first + i, first + i + 1);
        return *this;
    }

    // The result points into this mesh, so it is valid only while the mesh lives and gains no more
    // corners or triangles. An empty mesh returns early, as it has no first vertex to point at.
    TexturedTriangles triangles() const {
        if (vertices.empty()) return {};
        return {&vertices[0].x, &vertices[0].u, sizeof(Vertex), indices.data(), indices.size()};
    }
};

TEST(PixelExactTest, OnlyTexturesMovedByWholePixelsAreExact) {
    struct Case {
        const char* what;
        Mesh mesh;
        bool exact;
    };
    // The chained call returns a reference to a temporary, so the mesh has to be copied here and
    // not bound to a reference.
    Mesh partlyMoved = Mesh().picture(10, 20);
    // Only the second triangle has this corner
    partlyMoved.vertices[3].x += 0.5f;
    Mesh flat;
    // Each corner lies exactly (5, 5) from its texel, so the positions alone would pass as a
    // whole-pixel move; the missing area is what makes the answer false.
    flat.triangle(flat.corner(5, 5, 0, 0), flat.corner(9, 5, 4, 0), flat.corner(13, 5, 8, 0));
    Mesh withoutArea = Mesh().picture(10, 20);
    withoutArea.triangle(0, 1, 1);
    // The rounding cases bound the tolerance: 0.0004 of a pixel still counts as whole, 0.01 does
    // not. Copies may each have their own offset, such as (10, 20) and (300, 7), but a single
    // triangle that is off spoils the whole mesh.
    const Case cases[] = {
        {"at the origin", Mesh().picture(0, 0), true},
        {"moved by whole pixels", Mesh().picture(10, 20), true},
        {"partly off the frame", Mesh().picture(-5, -7), true},
        {"off by rounding", Mesh().picture(10.0004f, 19.9996f), true},
        {"half a pixel across", Mesh().picture(10.5f, 20), false},
        {"half a pixel down", Mesh().picture(10, 20.5f), false},
        {"a hundredth of a pixel off", Mesh().picture(10.01f, 20), false},
        {"twice the size", Mesh().picture(10, 20, 2, 2), false},
        {"half the size", Mesh().picture(10, 20, 0.5f, 0.5f), false},
        {"stretched one way only", Mesh().picture(10, 20, 1, 2), false},
        {"turned a quarter", Mesh().quad(10, 20, 10 + kHigh, 20 + kWide, 0, kHigh, kHigh, 0),
         false},
        {"flipped across", Mesh().quad(10, 20, 74, 52, kWide, 0, 0, kHigh), false},
        {"flipped upside down", Mesh().quad(10, 20, 74, 52, 0, kHigh, kWide, 0), false},
        {"part of the texture where it lies", Mesh().quad(26, 28, 58, 44, 16, 8, 48, 24), true},
        {"two copies at different whole pixels", Mesh().picture(10, 20).picture(300, 7), true},
        {"an exact copy and one off by half a pixel", Mesh().picture(10, 20).picture(300.5f, 7),
         false},
        {"one triangle of a quad off", partlyMoved, false},
        {"an outline moved by whole pixels", Mesh().outline(100, 200), true},
        {"an outline off by half a pixel", Mesh().outline(100, 200.5f), false},
        {"a triangle without area", flat, false},
        {"an exact quad and a triangle without area", withoutArea, false},
        {"no triangles", Mesh(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isPixelExact(c.mesh.triangles(), kWide, kHigh), c.exact);
    }
}

}  // namespace
}  // namespace engine

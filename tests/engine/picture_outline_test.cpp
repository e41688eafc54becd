#include "engine/render/PictureOutline.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

using Shape = std::function<bool(int x, int y)>;

std::vector<uint8_t> picture(int width, int height, const Shape& visible) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = visible(x, y) ? 255 : 0;
    return rgba;
}

// How many of the outline's triangles hold the point: on an edge counts when inside is true,
// only the inside otherwise
int trianglesHolding(const VisibleOutline& outline, Vec2 p, bool edgesCount) {
    const float slack = edgesCount ? 1e-3f : -1e-3f;
    int holding = 0;
    for (size_t t = 0; t + 2 < outline.triangles.size(); t += 3) {
        bool negative = false, positive = false;
        for (size_t i = 0; i < 3; ++i) {
            const Vec2 a = outline.corners[size_t(outline.triangles[t + i])];
            const Vec2 b = outline.corners[size_t(outline.triangles[t + (i + 1) % 3])];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            negative |= cross < -slack;
            positive |= cross > slack;
        }
        holding += negative && positive ? 0 : 1;
    }
    return holding;
}

// 60 x 80, the arms reaching the right edge
bool letterE(int x, int y) {
    return x < 14 || y < 12 || y >= 68 || (y >= 34 && y < 46);
}

int visiblePixels(int width, int height, const Shape& visible) {
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) count += visible(x, y) ? 1 : 0;
    return count;
}

TEST(PictureOutlineTest, HoldsEveryVisiblePixelAndItsFilteredNeighboursWithinTheRegion) {
    struct Case {
        const char* what;
        int width, height;
        Shape visible;
        // Empty: the whole picture
        PixelRegion region;
    } cases[] = {
        {"disc",
         64,
         64,
         [](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 28 * 28; },
         {}},
        {"thin diagonal", 50, 30, [](int x, int y) { return std::abs(x - 5 * y / 3) <= 1; }, {}},
        {"off-centre blob",
         40,
         80,
         [](int x, int y) { return x > 25 && x < 35 && y > 5 && y < 20; },
         {}},
        {"one pixel in a corner", 32, 32, [](int x, int y) { return x == 0 && y == 31; }, {}},
        {"two far apart", 64, 16, [](int x, int y) { return (x == 3 || x == 60) && y == 8; }, {}},
        // An atlas page: a blob in the region, and its neighbour's pixels touching it from the left
        {"region beside another",
         64,
         40,
         [](int x, int y) {
             return (x >= 20 && x < 32 && y > 10 && y < 14) ||
                    (x > 45 && x < 50 && y > 20 && y < 25);
         },
         {32, 0, 32, 40}},
        // Concave: drawn as bands, which must meet without a gap
        {"letter E", 60, 80, letterE, {}},
        {"two blobs one above the other",
         30,
         90,
         [](int x, int y) { return (x > 3 && x < 12 && y < 20) || (x > 18 && y > 70); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRegion region =
            c.region.width > 0 ? c.region : PixelRegion{0, 0, c.width, c.height};
        const VisibleOutline outline =
            visibleOutline(c.width, c.height, picture(c.width, c.height, c.visible), region);
        ASSERT_FALSE(outline.empty());
        EXPECT_LE(outline.area(), 0.9f * float(region.width * region.height));
        const float x0 = float(region.x), y0 = float(region.y);
        const float x1 = x0 + float(region.width), y1 = y0 + float(region.height);
        for (const Vec2& p : outline.corners) {
            EXPECT_GE(p.x, x0 - 1e-3f);
            EXPECT_GE(p.y, y0 - 1e-3f);
            EXPECT_LE(p.x, x1 + 1e-3f);
            EXPECT_LE(p.y, y1 + 1e-3f);
        }
        // Bilinear filtering reads a pixel from anywhere less than a pixel from its centre
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (!c.visible(x, y)) continue;
                for (float dy : {-0.99f, 0.0f, 0.99f})
                    for (float dx : {-0.99f, 0.0f, 0.99f}) {
                        const float rx = x + 0.5f + dx, ry = y + 0.5f + dy;
                        if (rx < x0 || rx > x1 || ry < y0 || ry > y1) continue;
                        ASSERT_GE(trianglesHolding(outline, {rx, ry}, true), 1) << x << ", " << y;
                    }
            }
        // A point inside two triangles would be drawn twice
        for (float y = y0; y < y1; y += 0.25f)
            for (float x = x0; x < x1; x += 0.25f)
                ASSERT_LE(trianglesHolding(outline, {x + 0.125f, y + 0.125f}, false), 1)
                    << x << ", " << y;
    }
}

// The gaps of a concave shape stay empty: the outline fills little more than the shape, where
// one convex polygon would fill the space between the arms
TEST(PictureOutlineTest, ConcaveShapesLeaveTheirGapsOut) {
    struct Case {
        const char* what;
        Shape visible;
        float mostAreaPerPixel;
    } cases[] = {
        {"E", letterE, 1.25f},
        {"L", [](int x, int y) { return x < 12 || y >= 68; }, 1.2f},
        {"T", [](int x, int y) { return y < 12 || (x >= 24 && x < 36); }, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VisibleOutline outline =
            visibleOutline(60, 80, picture(60, 80, c.visible), {0, 0, 60, 80});
        ASSERT_FALSE(outline.empty());
        EXPECT_LE(outline.area(), c.mostAreaPerPixel * float(visiblePixels(60, 80, c.visible)));
    }
}

TEST(PictureOutlineTest, NoOutlineWhereItSavesTooLittleOrThereIsNothingToShow) {
    struct Case {
        const char* what;
        Shape visible;
    } cases[] = {
        {"opaque", [](int, int) { return true; }},
        {"clear", [](int, int) { return false; }},
        {"a frame round the edge",
         [](int x, int y) { return x == 0 || y == 0 || x == 39 || y == 39; }},
        {"nearly full", [](int x, int y) { return x + y > 3; }},
        {"one pixel short", [](int x, int y) { return x != 17 || y != 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(visibleOutline(40, 40, picture(40, 40, c.visible), {0, 0, 40, 40}).empty());
    }
    EXPECT_TRUE(visibleOutline(4, 4, std::vector<uint8_t>(10), {0, 0, 4, 4}).empty());
    // A single pixel, clear or not
    for (bool shown : {false, true})
        EXPECT_TRUE(
            visibleOutline(1, 1, picture(1, 1, [&](int, int) { return shown; }), {0, 0, 1, 1})
                .empty());
    // A region that leaves the picture
    EXPECT_TRUE(
        visibleOutline(40, 40, picture(40, 40, [](int x, int) { return x < 3; }), {30, 0, 20, 40})
            .empty());
}

}  // namespace
}  // namespace engine

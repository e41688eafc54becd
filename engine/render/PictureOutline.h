#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/RgbaRows.h"

namespace engine {

// Whole pixels of a picture, origin top-left
struct PixelRegion {
    int x = 0, y = 0, width = 0, height = 0;
    auto operator<=>(const PixelRegion&) const = default;
};

// Triangles around the visible pixels of a region of a straight-alpha RGBA picture, in the
// picture's pixels, each point of the region covered at most once. They reach a pixel beyond
// every visible one, so filtering that blends a visible pixel into its neighbours (inside the
// region or just outside it, as in an atlas) still falls inside, and they stay within the
// region. Either one convex polygon or, for concave shapes, a stack of bands each as wide as the
// rows it spans, whichever costs less for its area and triangles. Adjacent bands share the
// corners of their common edge, so no pixel falls between them
struct VisibleOutline {
    std::vector<Vec2> corners;
    // Three corner indices a triangle
    std::vector<int> triangles;
    bool empty() const { return triangles.empty(); }
    float area() const;
};

// Empty when it would not save a tenth of the region's area (an opaque or a full picture), and
// for a region with no visible pixel
VisibleOutline visibleOutline(const RgbaRows& rows, const PixelRegion& region);
// The same for a picture whose rgba holds all its pixels
VisibleOutline visibleOutline(int width, int height, const std::vector<uint8_t>& rgba,
                              const PixelRegion& region);

// The area of a simple polygon
float polygonArea(const std::vector<Vec2>& polygon);

}  // namespace engine

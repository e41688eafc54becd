#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// Whole pixels of a picture, origin top-left
struct PixelRegion {
    int x = 0, y = 0, width = 0, height = 0;
    auto operator<=>(const PixelRegion&) const = default;
};

// A convex polygon around the visible pixels of a region of a straight-alpha RGBA picture, in
// the picture's pixels. It reaches a pixel beyond every visible one, so filtering that blends a
// visible pixel into its neighbours (inside the region or just outside it, as in an atlas) still
// falls inside, and it stays within the region. Empty when it would not save a tenth of the
// region's area (an opaque or a full picture), and for a region with no visible pixel
std::vector<Vec2> visibleOutline(int width, int height, const std::vector<uint8_t>& rgba,
                                 const PixelRegion& region);

// The area of a simple polygon
float polygonArea(const std::vector<Vec2>& polygon);

}  // namespace engine

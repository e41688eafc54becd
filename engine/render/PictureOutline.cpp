#include "engine/render/PictureOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Sides of the polygon before clipping to the picture: every 11.25 degrees, so round and slanted
// edges lose their empty corners
constexpr int kDirections = 32;
// Bilinear filtering blends a pixel into points less than a pixel from its centre in each axis,
// so up to half a pixel beyond its square; a little more for rounding
constexpr float kMargin = 0.55f;
// Below this share of the picture's area the outline is worth its extra triangles
constexpr float kWorthwhile = 0.9f;
// Corners kept: six triangles to a picture instead of two. A rasteriser sets up every triangle,
// so small pictures drawn by the hundred lose more to triangles than they gain in pixels
constexpr size_t kMaxCorners = 8;
// Shorter sides are no sides
constexpr float kSameCorner = 1e-4f;

struct HalfPlane {
    Vec2 normal;
    // Points p with dot(normal, p) <= limit are inside
    float limit;
};

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Sutherland-Hodgman: the part of a convex polygon inside the half-plane
std::vector<Vec2> clip(const std::vector<Vec2>& polygon, const HalfPlane& plane) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float da = dot(plane.normal, a) - plane.limit;
        const float db = dot(plane.normal, b) - plane.limit;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where the lines through a, b and through c, d meet; false when they do not ahead of b and
// behind c (parallel or spreading apart)
bool meeting(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& at) {
    const Vec2 r = b - a, s = d - c;
    const float denominator = cross(r, s);
    if (std::fabs(denominator) < 1e-9f) return false;
    const float t = cross(c - a, s) / denominator;
    const float u = cross(c - a, r) / denominator;
    if (t < 1 || u > 0) return false;
    at = a + r * t;
    return true;
}

// Fewer corners, the polygon only growing: a side goes where its two neighbours, carried on,
// meet within the bounds, the side whose going adds least area first
std::vector<Vec2> fewerCorners(std::vector<Vec2> polygon, Vec2 low, Vec2 high) {
    std::vector<Vec2> distinct;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 d = polygon[i] - polygon[(i + 1) % polygon.size()];
        if (std::fabs(d.x) > kSameCorner || std::fabs(d.y) > kSameCorner)
            distinct.push_back(polygon[i]);
    }
    polygon = std::move(distinct);
    while (polygon.size() > kMaxCorners) {
        const size_t n = polygon.size();
        size_t best = n;
        float bestArea = std::numeric_limits<float>::infinity();
        Vec2 bestCorner;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n],
                       d = polygon[(i + 2) % n];
            Vec2 corner;
            if (!meeting(a, b, c, d, corner)) continue;
            if (corner.x < low.x - kSameCorner || corner.y < low.y - kSameCorner ||
                corner.x > high.x + kSameCorner || corner.y > high.y + kSameCorner)
                continue;
            const float added = std::fabs(cross(corner - b, c - b)) / 2;
            if (added < bestArea) {
                bestArea = added;
                best = i;
                bestCorner = corner;
            }
        }
        if (best == n) break;
        // Side best, from corner best to the next, becomes the one corner where its neighbours meet
        polygon[best] = bestCorner;
        polygon.erase(polygon.begin() + std::ptrdiff_t((best + 1) % n));
    }
    return polygon;
}

}  // namespace

float polygonArea(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

std::vector<Vec2> visibleOutline(int width, int height, const std::vector<uint8_t>& rgba,
                                 const PixelRegion& region) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4 ||
        region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
        region.x + region.width > width || region.y + region.height > height)
        return {};
    // The pixels filtering can blend in: the region and a ring of one around it
    const int left = std::max(region.x - 1, 0);
    const int right = std::min(region.x + region.width + 1, width);
    const int top = std::max(region.y - 1, 0);
    const int bottom = std::min(region.y + region.height + 1, height);
    // The convex hull only depends on each row's first and last visible pixel
    std::vector<Vec2> extremes;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(width) * 4;
        int first = left, last = right - 1;
        while (first < right && row[size_t(first) * 4 + 3] == 0) ++first;
        if (first == right) continue;
        while (row[size_t(last) * 4 + 3] == 0) --last;
        const float rowTop = float(y), rowBottom = float(y + 1);
        extremes.insert(extremes.end(), {{float(first), rowTop},
                                         {float(first), rowBottom},
                                         {float(last + 1), rowTop},
                                         {float(last + 1), rowBottom}});
    }
    if (extremes.empty()) return {};

    const float x0 = float(region.x), y0 = float(region.y);
    const float x1 = x0 + float(region.width), y1 = y0 + float(region.height);
    std::vector<Vec2> polygon = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int d = 0; d < kDirections; ++d) {
        const float angle = 2 * float(M_PI) * float(d) / kDirections;
        const Vec2 normal(std::cos(angle), std::sin(angle));
        float support = -std::numeric_limits<float>::infinity();
        for (const Vec2& p : extremes) support = std::max(support, dot(normal, p));
        // The margin holds in both axes, whichever way the side faces
        const float margin = kMargin * (std::fabs(normal.x) + std::fabs(normal.y));
        polygon = clip(polygon, {normal, support + margin});
    }
    polygon = fewerCorners(std::move(polygon), {x0, y0}, {x1, y1});
    if (polygon.size() < 3 || polygonArea(polygon) > kWorthwhile * (x1 - x0) * (y1 - y0)) return {};
    return polygon;
}

}  // namespace engine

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
// A band more is worth it when it saves this many pixels for each triangle it adds
constexpr float kPixelsPerTriangle = 64;
constexpr int kMaxBands = 6;
// Rows where bands may meet, spread evenly over a tall picture
constexpr int kMaxBandEdges = 128;

// The first and one past the last visible column of a row; first == last when none
struct RowSpan {
    int first = 0, last = 0;
    bool empty() const { return first == last; }
};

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

// The smallest convex polygon of at most kMaxCorners corners, within the region, holding every
// visible row's span grown by the margin
std::vector<Vec2> convexCover(const std::vector<RowSpan>& spans, int top, Vec2 low, Vec2 high) {
    std::vector<Vec2> polygon = {low, {low.x, high.y}, high, {high.x, low.y}};
    for (int d = 0; d < kDirections; ++d) {
        const float angle = 2 * float(M_PI) * float(d) / kDirections;
        const Vec2 normal(std::cos(angle), std::sin(angle));
        // The convex hull only depends on each row's first and last visible pixel, and in one
        // direction only the corner of a row's span that faces it can reach furthest
        float support = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < spans.size(); ++i) {
            if (spans[i].empty()) continue;
            const float rowTop = float(top + int(i));
            const Vec2 corner(float(normal.x >= 0 ? spans[i].last : spans[i].first),
                              normal.y >= 0 ? rowTop + 1 : rowTop);
            support = std::max(support, dot(normal, corner));
        }
        // The margin holds in both axes, whichever way the side faces
        const float margin = kMargin * (std::fabs(normal.x) + std::fabs(normal.y));
        polygon = clip(polygon, {normal, support + margin});
    }
    return fewerCorners(std::move(polygon), low, high);
}

// Ear by ear; the polygon is convex, though corners may lie on its sides
void addConvex(const std::vector<Vec2>& polygon, VisibleOutline& outline) {
    std::vector<int> ring;
    for (const Vec2& corner : polygon) {
        ring.push_back(int(outline.corners.size()));
        outline.corners.push_back(corner);
    }
    const auto at = [&](size_t i) { return outline.corners[size_t(ring[i % ring.size()])]; };
    while (ring.size() >= 3) {
        size_t ear = ring.size();
        for (size_t i = 0; i < ring.size() && ear == ring.size(); ++i) {
            const Vec2 a = at(i + ring.size() - 1), b = at(i), c = at(i + 1);
            if (std::fabs(cross(b - a, c - b)) > kSameCorner) ear = i;
        }
        if (ear == ring.size()) break;
        const size_t n = ring.size();
        outline.triangles.insert(outline.triangles.end(),
                                 {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + std::ptrdiff_t(ear));
    }
}

// Horizontal bands over the visible rows, each reaching the margin beyond the spans of its rows
// and of the row on either side, whose pixels filtering blends into it
class BandCover {
public:
    BandCover(const std::vector<RowSpan>& spans, int top, Vec2 low, Vec2 high)
        : spans_(spans), top_(top), low_(low), high_(high) {
        size_t firstRow = 0, lastRow = spans.size();
        while (firstRow < spans.size() && spans[firstRow].empty()) ++firstRow;
        while (lastRow > firstRow && spans[lastRow - 1].empty()) --lastRow;
        firstRow_ = int(firstRow);
        lastRow_ = int(lastRow) - 1;
        // Band edges: the first and last at the margin, those between on whole rows
        edges_.push_back(std::max(low.y, float(top + firstRow_) - kMargin));
        const int from = std::max(top + firstRow_, int(low.y)) + 1;
        const int to = std::min(top + lastRow_, int(high.y) - 1);
        const int step = std::max(1, (to - from + kMaxBandEdges) / kMaxBandEdges);
        for (int row = from; row <= to; row += step) edges_.push_back(float(row));
        edges_.push_back(std::min(high.y, float(top + lastRow_ + 1) + kMargin));
    }

    // For each count of bands up to the most, the stack that fills the fewest pixels, as
    // indices into the band edges; empty for a count there are not enough edges for
    std::vector<std::vector<size_t>> bestStacks(int most) const {
        const size_t n = edges_.size();
        std::vector<std::vector<size_t>> stacks(size_t(most) + 1);
        if (n < 2) return stacks;
        // The pixels of one band from edge s to edge e at bandArea[e * n + s], worked out once
        // for every count: the rows of a band are counted upwards as s moves up
        std::vector<float> bandArea(n * n, 0);
        for (size_t e = 1; e < n; ++e) {
            int counted = lastRowOf(e) + 1;
            Extent extent;
            for (size_t s = e; s-- > 0;) {
                for (const int firstRow = firstRowOf(s); counted > firstRow;)
                    extent.add(spans_[size_t(--counted)]);
                bandArea[e * n + s] = area(extent, s, e);
            }
        }
        const size_t bands = std::min(size_t(most), n - 1);
        const float inf = std::numeric_limits<float>::infinity();
        // cost[k][e]: the fewest pixels k bands from the first edge to edge e fill; k bands need
        // k edges after the first, and the most bands only matter up to the last edge
        std::vector<std::vector<float>> cost(bands + 1, std::vector<float>(n, inf));
        std::vector<std::vector<size_t>> from(bands + 1, std::vector<size_t>(n, 0));
        cost[0][0] = 0;
        for (size_t k = 1; k <= bands; ++k) {
            const float* before = cost[k - 1].data();
            for (size_t e = k == bands ? n - 1 : k; e < n; ++e) {
                const float* toE = &bandArea[e * n];
                float fewest = inf;
                size_t start = 0;
                for (size_t s = e; s-- > k - 1;) {
                    const float total = before[s] + toE[s];
                    if (total < fewest) {
                        fewest = total;
                        start = s;
                    }
                }
                cost[k][e] = fewest;
                from[k][e] = start;
            }
            std::vector<size_t>& edges = stacks[k];
            edges = {n - 1};
            for (size_t j = k; j > 0; --j) edges.push_back(from[j][edges.back()]);
            std::reverse(edges.begin(), edges.end());
        }
        return stacks;
    }

    // The bands between consecutive edges as triangles; an empty band is left out
    VisibleOutline mesh(const std::vector<size_t>& edges) const {
        struct Band {
            float left, right, top, bottom;
            bool empty() const { return !(right > left); }
        };
        std::vector<Band> bands;
        for (size_t b = 0; b + 1 < edges.size(); ++b) {
            const Extent extent = extentOf(edges[b], edges[b + 1]);
            const float x0 = extent.empty() ? 0 : left(extent);
            bands.push_back(
                {x0, extent.empty() ? x0 : right(extent), edges_[edges[b]], edges_[edges[b + 1]]});
        }
        VisibleOutline outline;
        for (size_t b = 0; b < bands.size(); ++b) {
            const Band& band = bands[b];
            if (band.empty() || band.bottom <= band.top) continue;
            // The neighbours' corners on the shared edges, so both sides have the same corners
            const auto inner = [&](size_t other, bool reversed) {
                std::vector<float> xs;
                if (other < bands.size() && !bands[other].empty()) {
                    for (float x : {bands[other].left, bands[other].right})
                        if (x > band.left && x < band.right) xs.push_back(x);
                }
                if (reversed) std::reverse(xs.begin(), xs.end());
                return xs;
            };
            std::vector<Vec2> polygon = {{band.left, band.top}};
            for (float x : inner(b - 1, false)) polygon.push_back({x, band.top});
            polygon.insert(polygon.end(), {{band.right, band.top}, {band.right, band.bottom}});
            for (float x : inner(b + 1, true)) polygon.push_back({x, band.bottom});
            polygon.push_back({band.left, band.bottom});
            addConvex(polygon, outline);
        }
        return outline;
    }

    bool empty() const { return firstRow_ > lastRow_; }

private:
    // Visible columns over some rows; first >= last when none
    struct Extent {
        int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
        void add(const RowSpan& span) {
            if (span.empty()) return;
            first = std::min(first, span.first);
            last = std::max(last, span.last);
        }
        bool empty() const { return first >= last; }
    };

    // A band blends in its own rows and the row on either side: from the row above its top
    // edge to the row below its bottom edge, as indices into the spans
    int firstRowOf(size_t edge) const {
        return edge == 0 ? firstRow_ : std::max(firstRow_, int(edges_[edge]) - 1 - top_);
    }
    int lastRowOf(size_t edge) const {
        return edge + 1 == edges_.size() ? lastRow_ : std::min(lastRow_, int(edges_[edge]) - top_);
    }
    Extent extentOf(size_t s, size_t e) const {
        Extent extent;
        for (int row = firstRowOf(s); row <= lastRowOf(e); ++row) extent.add(spans_[size_t(row)]);
        return extent;
    }
    float left(const Extent& extent) const {
        return std::max(low_.x, float(extent.first) - kMargin);
    }
    float right(const Extent& extent) const {
        return std::min(high_.x, float(extent.last) + kMargin);
    }
    float area(const Extent& extent, size_t s, size_t e) const {
        if (extent.empty()) return 0;
        return (right(extent) - left(extent)) * (edges_[e] - edges_[s]);
    }

    const std::vector<RowSpan>& spans_;
    int top_;
    Vec2 low_, high_;
    int firstRow_ = 0, lastRow_ = -1;
    std::vector<float> edges_;
};

}  // namespace

float polygonArea(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

float VisibleOutline::area() const {
    float twice = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = corners[size_t(triangles[i])], b = corners[size_t(triangles[i + 1])],
                   c = corners[size_t(triangles[i + 2])];
        twice += std::fabs(cross(b - a, c - a));
    }
    return twice / 2;
}

VisibleOutline visibleOutline(int width, int height, const std::vector<uint8_t>& rgba,
                              const PixelRegion& region) {
    return visibleOutline(RgbaRows::of(rgba, width, height), region);
}

VisibleOutline visibleOutline(const RgbaRows& rows, const PixelRegion& region) {
    const int width = rows.width, height = rows.height;
    if (rows.empty() || region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
        region.x + region.width > width || region.y + region.height > height)
        return {};
    // The pixels filtering can blend in: the region and a ring of one around it
    const int left = std::max(region.x - 1, 0);
    const int right = std::min(region.x + region.width + 1, width);
    const int top = std::max(region.y - 1, 0);
    const int bottom = std::min(region.y + region.height + 1, height);
    std::vector<RowSpan> spans(size_t(bottom - top));
    bool anyVisible = false;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = rows.row(y);
        int first = left, last = right - 1;
        while (first < right && row[size_t(first) * 4 + 3] == 0) ++first;
        if (first == right) continue;
        while (row[size_t(last) * 4 + 3] == 0) --last;
        spans[size_t(y - top)] = {first, last + 1};
        anyVisible = true;
    }
    if (!anyVisible) return {};

    const Vec2 low(float(region.x), float(region.y));
    const Vec2 high(low.x + float(region.width), low.y + float(region.height));
    const auto cost = [](const VisibleOutline& outline) {
        return outline.area() + kPixelsPerTriangle * float(outline.triangles.size() / 3);
    };
    VisibleOutline best;
    addConvex(convexCover(spans, top, low, high), best);
    const BandCover bands(spans, top, low, high);
    const std::vector<std::vector<size_t>> stacks =
        bands.empty() ? std::vector<std::vector<size_t>>{} : bands.bestStacks(kMaxBands);
    for (size_t count = 2; count < stacks.size(); ++count) {
        VisibleOutline stacked = bands.mesh(stacks[count]);
        if (!stacked.empty() && (best.empty() || cost(stacked) < cost(best)))
            best = std::move(stacked);
    }
    if (best.empty() || best.area() > kWorthwhile * (high.x - low.x) * (high.y - low.y)) return {};
    return best;
}

}  // namespace engine

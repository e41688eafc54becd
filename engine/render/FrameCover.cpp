#include "engine/render/FrameCover.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Design units; far less than a pixel at any window size
constexpr float kEdgeSlack = 0.01f;

// Which of the rectangle's corners the vertex is, bit (right ? 1 : 0) + (top ? 2 : 0); -1 for
// none
int cornerOf(const Vertex& v, float minX, float maxX, float minY, float maxY) {
    // Exact comparison works because the bounds were copied from these vertices; a corner of a
    // tilted quad matches no side and gives -1.
    const bool left = v.x == minX, right = v.x == maxX;
    const bool bottom = v.y == minY, top = v.y == maxY;
    if ((!left && !right) || (!bottom && !top)) return -1;
    return (right ? 1 : 0) + (top ? 2 : 0);
}

// Two triangles at full opacity that split one upright rectangle along a diagonal, and that
// rectangle holds the area
bool quadCoversArea(const DrawList& list, uint32_t first, const Rect& area) {
    const std::vector<Vertex>& vertices = list.vertices();
    const int* indices = list.indices().data() + first;
    auto at = [&](int i) -> const Vertex& { return vertices[size_t(indices[i])]; };
    float minX = at(0).x, maxX = minX, minY = at(0).y, maxY = minY;
    for (int i = 0; i < 6; ++i) {
        if (at(i).color.a != 255) return false;
        minX = std::min(minX, at(i).x);
        maxX = std::max(maxX, at(i).x);
        minY = std::min(minY, at(i).y);
        maxY = std::max(maxY, at(i).y);
    }
    if (minX > area.getMinX() + kEdgeSlack || minY > area.getMinY() + kEdgeSlack ||
        maxX < area.getMaxX() - kEdgeSlack || maxY < area.getMaxY() - kEdgeSlack)
        return false;
    // Each triangle has three different corners; the corners they leave out are opposite
    unsigned missing[2] = {};
    for (int t = 0; t < 2; ++t) {
        unsigned used = 0;
        for (int i = 3 * t; i < 3 * t + 3; ++i) {
            const int corner = cornerOf(at(i), minX, maxX, minY, maxY);
            if (corner < 0) return false;
            used |= 1u << corner;
        }
        missing[t] = 0xFu & ~used;
    }
    const auto single = [](unsigned bits) { return bits != 0 && (bits & (bits - 1)) == 0; };
    return single(missing[0]) && single(missing[1]) &&
           (missing[0] == 1u << (std::countr_zero(missing[1]) ^ 3));
}

}  // namespace

// Overlapping triangles count each time, and parts outside the frame count too. The absolute value
// keeps opposite windings from cancelling.
double drawnArea(const DrawList& list, const DrawStart& start) {
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<int>& indices = list.indices();
    const std::vector<DrawBatch>& batches = list.batches();
    double twice = 0;
    for (size_t b = start.batch; b < batches.size(); ++b) {
        // Only the starting batch can begin partway through; later ones count from their own first
        // index.
        const uint32_t first = b == start.batch ? start.firstIndex : batches[b].firstIndex;
        const uint32_t end = batches[b].firstIndex + batches[b].indexCount;
        for (uint32_t i = first; i + 2 < end; i += 3) {
            const Vertex& p = vertices[size_t(indices[i])];
            const Vertex& q = vertices[size_t(indices[i + 1])];
            const Vertex& r = vertices[size_t(indices[i + 2])];
            twice += std::fabs(double(q.x - p.x) * double(r.y - p.y) -
                               double(r.x - p.x) * double(q.y - p.y));
        }
    }
    return twice / 2;
}

DrawStart firstVisibleDraw(const DrawList& list, const Rect& area) {
    const std::vector<DrawBatch>& batches = list.batches();
    for (size_t b = batches.size(); b-- > 0;) {
        const DrawBatch& batch = batches[b];
        if (!batch.texture || batch.blend != BlendMode::Normal || batch.indexCount % 6 != 0)
            continue;
        for (uint32_t quad = batch.indexCount; quad >= 6; quad -= 6) {
            const uint32_t first = batch.firstIndex + quad - 6;
            if (quadCoversArea(list, first, area) && batch.texture->isOpaque())
                return {b, first, true};
        }
    }
    return {0, batches.empty() ? 0u : batches[0].firstIndex};
}

}  // namespace engine

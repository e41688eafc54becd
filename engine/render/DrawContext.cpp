/*
 * Projects node-space quads through the scene camera and appends them to a DrawList as design-unit
 * triangles. Both addQuad and addTriangles first try addOutline, which swaps a picture's rectangle
 * for its outline mesh, and send the full geometry when it returns false. addTriangles has to
 * recover the mapping from its four vertices through affineQuad, while addQuad builds it from its
 * own arguments. The scratch vectors are reused from call to call and hold their contents only
 * until the list has copied them.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Enough for a card turned 60 degrees to look straight at 1024 x 768
constexpr int kPerspectiveSubdivisions = 8;

// Texture coordinates this close to a pixel edge are on it
constexpr float kPixelEdgeSlack = 1e-3f;
// Design units; far less than a pixel
constexpr float kParallelogramSlack = 1e-3f;

// The whole pixels the texture rectangle covers, when its sides fall on pixel edges
bool onPixelEdges(const DrawContext::UvRect& uv, float width, float height, PixelRegion& region) {
    const float edges[4] = {uv.uMin * width, uv.vMin * height, uv.uMax * width, uv.vMax * height};
    int whole[4];
    for (int i = 0; i < 4; ++i) {
        whole[i] = int(std::lround(edges[i]));
        // The slack is in pixels, since the edges are already scaled: uMin 0.25 on a 256 wide
        // texture gives edge 64 and passes, while 64.5 fails.
        if (std::fabs(edges[i] - float(whole[i])) > kPixelEdgeSlack) return false;
    }
    region = {whole[0], whole[1], whole[2] - whole[0], whole[3] - whole[1]};
    return region.width > 0 && region.height > 0;
}

// Twice the signed area of the triangle the two vectors span; callers take the absolute value, so
// winding does not matter.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Clamping comes before the cast, so 1.2 gives 255 instead of wrapping round; 0.5 gives 127.5,
// which rounds to 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Vec2 DrawContext::AffineUv::place(float u, float v) const {
    return origin + alongU * (u - originUv.x) + alongV * (v - originUv.y);
}

// Reads exactly four vertices and six indices, so the caller checks both counts first. The first
// test that fails returns nullopt, and the quad is then drawn as it came.
std::optional<DrawContext::AffineUv> DrawContext::affineQuad(const Vertex* vertices,
                                                             const int* indices) {
    for (int i = 0; i < 6; ++i)
        if (indices[i] < 0 || indices[i] > 3) return std::nullopt;
    // An outline is drawn in a single colour, so a quad with a gradient across its corners cannot
    // use one.
    for (int i = 1; i < 4; ++i)
        if (!(vertices[i].color == vertices[0].color)) return std::nullopt;
    // The texture rectangle, and every corner on one of its corners
    UvRect uv{vertices[0].u, vertices[0].v, vertices[0].u, vertices[0].v};
    for (int i = 1; i < 4; ++i) {
        uv.uMin = std::min(uv.uMin, vertices[i].u);
        uv.uMax = std::max(uv.uMax, vertices[i].u);
        uv.vMin = std::min(uv.vMin, vertices[i].v);
        uv.vMax = std::max(uv.vMax, vertices[i].v);
    }
    const float uvArea = (uv.uMax - uv.uMin) * (uv.vMax - uv.vMin);
    // Written as a negation so that a NaN area is turned down along with a zero one.
    if (!(uvArea > 0)) return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        // Exact comparison works because the bounds were copied from these same vertices. A
        // picture laid out at an angle in texture space fails here.
        const bool onU = vertices[i].u == uv.uMin || vertices[i].u == uv.uMax;
        const bool onV = vertices[i].v == uv.vMin || vertices[i].v == uv.vMax;
        if (!onU || !onV) return std::nullopt;
    }
    // The two triangles cover the rectangle once: their areas add up to it
    float covered = 0;
    for (int t = 0; t < 2; ++t) {
        const Vertex &a = vertices[indices[3 * t]], &b = vertices[indices[3 * t + 1]],
                     &c = vertices[indices[3 * t + 2]];
        const float area = std::fabs(cross({b.u - a.u, b.v - a.v}, {c.u - a.u, c.v - a.v})) / 2;
        if (!(area > 0)) return std::nullopt;
        covered += area;
    }
    if (std::fabs(covered - uvArea) > uvArea * 1e-4f) return std::nullopt;

    // Positions follow texture coordinates by one affine map, found from corner 0 and the two
    // corners that differ from it in u only and in v only
    const Vertex& o = vertices[0];
    const Vertex *du = nullptr, *dv = nullptr;
    for (int i = 1; i < 4; ++i) {
        if (vertices[i].v == o.v) du = &vertices[i];
        if (vertices[i].u == o.u) dv = &vertices[i];
    }
    if (!du || !dv) return std::nullopt;
    AffineUv map;
    map.uv = uv;
    map.origin = {o.x, o.y};
    map.originUv = {o.u, o.v};
    // Design units per whole unit of u: corners at x 100 and 300 with u 0.25 and 0.75 give 200 /
    // 0.5 = 400, so u 0.5 lands at 100 + 400 * 0.25 = 200.
    map.alongU = Vec2(du->x - o.x, du->y - o.y) / (du->u - o.u);
    map.alongV = Vec2(dv->x - o.x, dv->y - o.y) / (dv->v - o.v);
    // The map was built from three corners; the remaining one shows whether the shape is a
    // parallelogram. A trapezoid fails here.
    for (int i = 1; i < 4; ++i) {
        const Vec2 expected = map.place(vertices[i].u, vertices[i].v);
        if (std::fabs(expected.x - vertices[i].x) > kParallelogramSlack ||
            std::fabs(expected.y - vertices[i].y) > kParallelogramSlack)
            return std::nullopt;
    }
    return map;
}

// Items with equal globalZOrder must keep the order they were added in, or overlapping nodes would
// swap places.
void DrawQueue::sortByGlobalZOrder() {
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.globalZOrder < b.globalZOrder;
    });
}

// Half the design height over tan 30 degrees: a height of 768 gives about 665. The list is held by
// reference and must outlive the context.
DrawContext::DrawContext(DrawList& list, const Size& designSize, bool outlines)
    : list_(list),
      designSize_(designSize),
      eyeDistance_(designSize.height / 2 / std::tan(degreesToRadians(30))),
      outlines_(outlines) {}

Color4B DrawContext::toColor4B(const Color4F& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Vec2 DrawContext::project(const Mat4& m, float x, float y) const {
    float p[4];
    m.transform(x, y, 0, p);
    // Points in the z = 0 plane have scale 1, so they skip the division and keep their exact
    // position.
    if (p[2] == 0) return {p[0], p[1]};
    // Points behind the camera would flip; keep them just in front of it
    float depth = std::max(eyeDistance_ - p[2], 1.0f);
    // Scales the offset from the screen centre: with an eye distance of 665, a point at z 332.5
    // has half the depth left and lands twice as far out.
    float s = eyeDistance_ / depth;
    float cx = designSize_.width / 2, cy = designSize_.height / 2;
    return {cx + (p[0] - cx) * s, cy + (p[1] - cy) * s};
}

// Nothing reaches the list until every test has passed, so after a false the caller can draw the
// whole quad without drawing anything twice.
template <typename Place>
bool DrawContext::addOutline(const Texture* texture, BlendMode blend, Color4B color,
                             const UvRect& uv, const Place& place) {
    // Multiply and screen change the frame even where a pixel is clear
    if (!outlines_ || !texture || (blend != BlendMode::Normal && blend != BlendMode::Additive))
        return false;
    const float width = float(texture->getPixelsWide()), height = float(texture->getPixelsHigh());
    PixelRegion region;
    if (!onPixelEdges(uv, width, height, region)) return false;
    const VisibleOutline& outline = texture->getVisibleOutline(region);
    if (outline.empty()) return false;
    scratchVertices_.clear();
    for (const Vec2& pixel : outline.corners) {
        // Outline corners are in pixels of the whole texture, not of the region: pixel 64 of 256
        // becomes u 0.25, which is what place expects.
        const float u = pixel.x / width, v = pixel.y / height;
        const Vec2 p = place(u, v);
        scratchVertices_.push_back({p.x, p.y, color, u, v});
    }
    list_.addTriangles(texture, blend, scratchVertices_.data(), scratchVertices_.size(),
                       outline.triangles.data(), outline.triangles.size());
    return true;
}

void DrawContext::addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                               size_t vertexCount, const int* indices, size_t indexCount) {
    // The exact counts also guard affineQuad, which reads that many elements without checking.
    if (vertexCount == 4 && indexCount == 6 && outlines_ && texture) {
        // Two triangles that split a parallelogram, with an upright rectangle of the picture
        // laid on it by an affine map, can be drawn as that rectangle's outline
        std::optional<AffineUv> map = affineQuad(vertices, indices);
        if (map && addOutline(texture, blend, vertices[0].color, map->uv,
                              [&](float u, float v) { return map->place(u, v); }))
            return;
    }
    list_.addTriangles(texture, blend, vertices, vertexCount, indices, indexCount);
}

void DrawContext::addQuad(const Texture* texture, BlendMode blend, const Mat4& matrix,
                          const Rect& rect, float u0, float v0, float u1, float v1, Color4B color) {
    // Only flat quads qualify: perspective needs the subdivided grid below. The bounds are put in
    // order for the pixel test, while the callback keeps u0 and u1 as given, so a mirrored picture
    // stays mirrored.
    if (isFlat(matrix) &&
        addOutline(texture, blend, color,
                   {std::min(u0, u1), std::min(v0, v1), std::max(u0, u1), std::max(v0, v1)},
                   [&](float u, float v) {
                       // With u0 = 1 and u1 = 0, u 0.25 gives fx 0.75. Equal ends cannot divide by
                       // zero, as onPixelEdges rejects an empty region before place is called. fy
                       // is 0 at v1, the bottom edge.
                       const float fx = (u - u0) / (u1 - u0), fy = (v1 - v) / (v1 - v0);
                       return project(matrix, rect.getMinX() + rect.size.width * fx,
                                      rect.getMinY() + rect.size.height * fy);
                   }))
        return;
    // One cell is exact without perspective; otherwise 8 by 8 cells give 81 vertices and 128
    // triangles.
    const int n = isFlat(matrix) ? 1 : kPerspectiveSubdivisions;
    scratchVertices_.clear();
    scratchIndices_.clear();
    for (int j = 0; j <= n; ++j) {
        float fy = float(j) / n;
        float y = rect.getMinY() + rect.size.height * fy;
        // Rows go upwards in y while v grows downwards in the picture, so the bottom row takes v1.
        float v = v1 + (v0 - v1) * fy;
        for (int i = 0; i <= n; ++i) {
            float fx = float(i) / n;
            float x = rect.getMinX() + rect.size.width * fx;
            Vec2 p = project(matrix, x, y);
            scratchVertices_.push_back({p.x, p.y, color, u0 + (u1 - u0) * fx, v});
        }
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Each row holds n + 1 vertices. With n = 8, cell i = 2, j = 1 has bl 11, br 12, tl 20
            // and tr 21.
            int bl = j * (n + 1) + i, br = bl + 1, tl = bl + n + 1, tr = tl + 1;
            scratchIndices_.insert(scratchIndices_.end(), {bl, br, tl, br, tr, tl});
        }
    list_.addTriangles(texture, blend, scratchVertices_.data(), scratchVertices_.size(),
                       scratchIndices_.data(), scratchIndices_.size());
}

// Takes no matrix and is not projected. The corners must follow the order DrawList::addQuad
// expects.
void DrawContext::addSolidRect(const Rect& rect, Color4B color) {
    Vertex corners[4] = {{rect.getMinX(), rect.getMinY(), color, 0, 0},
                         {rect.getMaxX(), rect.getMinY(), color, 0, 0},
                         {rect.getMinX(), rect.getMaxY(), color, 0, 0},
                         {rect.getMaxX(), rect.getMaxY(), color, 0, 0}};
    list_.addQuad(nullptr, BlendMode::Normal, corners);
}

}  // namespace engine

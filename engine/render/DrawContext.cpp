#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enough for a card turned 60 degrees to look straight at 1024 x 768
constexpr int kPerspectiveSubdivisions = 8;

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void DrawQueue::sortByGlobalZOrder() {
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.globalZOrder < b.globalZOrder;
    });
}

DrawContext::DrawContext(DrawList& list, const Size& designSize)
    : list_(list),
      designSize_(designSize),
      eyeDistance_(designSize.height / 2 / std::tan(degreesToRadians(30))) {}

Color4B DrawContext::toColor4B(const Color4F& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Vec2 DrawContext::project(const Mat4& m, float x, float y) const {
    float p[4];
    m.transform(x, y, 0, p);
    if (p[2] == 0) return {p[0], p[1]};
    // Points behind the camera would flip; keep them just in front of it
    float depth = std::max(eyeDistance_ - p[2], 1.0f);
    float s = eyeDistance_ / depth;
    float cx = designSize_.width / 2, cy = designSize_.height / 2;
    return {cx + (p[0] - cx) * s, cy + (p[1] - cy) * s};
}

void DrawContext::addQuad(const Texture* texture, BlendMode blend, const Mat4& matrix,
                          const Rect& rect, float u0, float v0, float u1, float v1,
                          Color4B color) {
    const int n = isFlat(matrix) ? 1 : kPerspectiveSubdivisions;
    scratchVertices_.clear();
    scratchIndices_.clear();
    for (int j = 0; j <= n; ++j) {
        float fy = float(j) / n;
        float y = rect.getMinY() + rect.size.height * fy;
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
            int bl = j * (n + 1) + i, br = bl + 1, tl = bl + n + 1, tr = tl + 1;
            scratchIndices_.insert(scratchIndices_.end(), {bl, br, tl, br, tr, tl});
        }
    list_.addTriangles(texture, blend, scratchVertices_.data(), scratchVertices_.size(),
                       scratchIndices_.data(), scratchIndices_.size());
}

void DrawContext::addSolidRect(const Rect& rect, Color4B color) {
    Vertex corners[4] = {{rect.getMinX(), rect.getMinY(), color, 0, 0},
                         {rect.getMaxX(), rect.getMinY(), color, 0, 0},
                         {rect.getMinX(), rect.getMaxY(), color, 0, 0},
                         {rect.getMaxX(), rect.getMaxY(), color, 0, 0}};
    list_.addQuad(nullptr, BlendMode::Normal, corners);
}

}  // namespace engine

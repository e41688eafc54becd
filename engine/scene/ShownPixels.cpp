#include "engine/scene/ShownPixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/director/Director.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/NodeVisibility.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Twice the signed area of (a, b, p): positive when p lies left of the way from a to b
float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point on the edge two triangles share counts for one of them only, the one that goes
// along the edge upwards (or leftwards when it is level), so a quad's diagonal is not counted
// twice
bool ownsEdge(Vec2 a, Vec2 b) {
    return b.y > a.y || (b.y == a.y && b.x < a.x);
}

float texel(const Texture& texture, float u, float v) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return 0;
    const int x = std::clamp(int(u * float(w)), 0, w - 1);
    const int y = std::clamp(int(v * float(h)), 0, h - 1);
    return float(texture.alphaAt(x, y)) / 255.0f;
}

}  // namespace

ShownPixels::ShownPixels(Node* node, Extent extent, const Node* space) {
    if (!node || !isVisibleWithAncestors(node)) return;
    const Node* parent = node->getParent();
    DrawQueue queue;
    if (extent == Extent::OwnPicture) {
        queue.add({node, node->getNodeToWorldMatrix(),
                   Color4F{1, 1, 1, float(node->getDisplayedOpacity()) / 255.0f}, 0});
    } else {
        // What the node inherits from above, as the scene's visit hands it down
        const float inherited = parent && parent->isCascadeOpacityEnabled()
                                    ? parent->getDisplayedOpacity() / 255.0f
                                    : 1.0f;
        node->visit(queue, parent ? parent->getNodeToWorldMatrix() : Mat4::identity(),
                    Color4F{1, 1, 1, inherited});
        queue.sortByGlobalZOrder();
    }
    // Whole rectangles, not the outlines the renderer may trim them to: the pixels decide
    DrawList list;
    DrawContext context(list, Director::getInstance()->getWinSize(), false);
    for (const DrawItem& item : queue.items()) item.node->draw(context, item);

    // An affine map keeps each point's weights in a triangle, so the pixels read stay the same
    const AffineTransform toSpace =
        space ? space->getWorldToNodeTransform() : AffineTransform::identity();
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<int>& indices = list.indices();
    bool first = true;
    for (const DrawBatch& batch : list.batches()) {
        // The dark pass of a two-colour tint repeats the shape of the light pass
        if (batch.invertedTexture) continue;
        for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
            Triangle triangle;
            triangle.texture = batch.texture;
            for (uint32_t k = 0; k < 3; ++k) {
                const Vertex& vertex = vertices[size_t(indices[i + k])];
                triangle.corners[k] = {toSpace.apply({vertex.x, vertex.y}), vertex.u, vertex.v,
                                       float(vertex.color.a) / 255.0f};
            }
            Corner* c = triangle.corners;
            const float area = edge(c[0].at, c[1].at, c[2].at);
            if (area == 0) continue;
            // Counter-clockwise, so inside is left of every edge
            if (area < 0) std::swap(c[1], c[2]);
            triangle.minX = std::min({c[0].at.x, c[1].at.x, c[2].at.x});
            triangle.maxX = std::max({c[0].at.x, c[1].at.x, c[2].at.x});
            triangle.minY = std::min({c[0].at.y, c[1].at.y, c[2].at.y});
            triangle.maxY = std::max({c[0].at.y, c[1].at.y, c[2].at.y});
            minX_ = first ? triangle.minX : std::min(minX_, triangle.minX);
            maxX_ = first ? triangle.maxX : std::max(maxX_, triangle.maxX);
            minY_ = first ? triangle.minY : std::min(minY_, triangle.minY);
            maxY_ = first ? triangle.maxY : std::max(maxY_, triangle.maxY);
            first = false;
            triangles_.push_back(triangle);
        }
    }
}

float ShownPixels::triangleAlpha(const Triangle& triangle, Vec2 p) const {
    const Corner* c = triangle.corners;
    float w[3];
    for (int k = 0; k < 3; ++k) {
        // Weight of corner k: the edge facing it
        const Corner& from = c[(k + 1) % 3];
        const Corner& to = c[(k + 2) % 3];
        w[k] = edge(from.at, to.at, p);
        if (w[k] < 0 || (w[k] == 0 && !ownsEdge(from.at, to.at))) return 0;
    }
    const float sum = w[0] + w[1] + w[2];
    float alpha = 0, u = 0, v = 0;
    for (int k = 0; k < 3; ++k) {
        alpha += w[k] / sum * c[k].alpha;
        u += w[k] / sum * c[k].u;
        v += w[k] / sum * c[k].v;
    }
    return triangle.texture ? alpha * texel(*triangle.texture, u, v) : alpha;
}

float ShownPixels::alphaAt(Vec2 p) const {
    float shown = 0;
    if (p.x < minX_ || p.x > maxX_ || p.y < minY_ || p.y > maxY_) return shown;
    for (const Triangle& triangle : triangles_) {
        if (p.x < triangle.minX || p.x > triangle.maxX || p.y < triangle.minY ||
            p.y > triangle.maxY)
            continue;
        shown += triangleAlpha(triangle, p) * (1 - shown);
    }
    return shown;
}

float ShownPixels::distanceToBounds(Vec2 p) const {
    const float dx = std::max({minX_ - p.x, 0.0f, p.x - maxX_});
    const float dy = std::max({minY_ - p.y, 0.0f, p.y - maxY_});
    return std::hypot(dx, dy);
}

std::optional<float> ShownPixels::distanceTo(Vec2 p, float least, float reach) const {
    if (triangles_.empty() || distanceToBounds(p) > reach) return std::nullopt;
    if (alphaAt(p) >= least) return 0.0f;
    const float outside = distanceToBounds(p);
    for (int ring = 1; float(ring) * kRingStep <= reach; ++ring) {
        const float radius = float(ring) * kRingStep;
        if (radius < outside) continue;
        const int samples =
            std::max(8, int(std::ceil(2 * std::numbers::pi_v<float> * radius / kSampleSpacing)));
        for (int i = 0; i < samples; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * float(i) / float(samples);
            if (alphaAt({p.x + radius * std::cos(angle), p.y + radius * std::sin(angle)}) >= least)
                return radius;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> ShownPixels::nearestShownPoint(const Rect& box, Vec2 aim, float least) const {
    std::optional<Vec2> best;
    for (int i = 0; i < kGridSide; ++i) {
        for (int j = 0; j < kGridSide; ++j) {
            const Vec2 p(box.getMinX() + box.size.width * (float(i) + 0.5f) / kGridSide,
                         box.getMinY() + box.size.height * (float(j) + 0.5f) / kGridSide);
            if (alphaAt(p) >= least && (!best || p.distance(aim) < best->distance(aim))) best = p;
        }
    }
    return best;
}

float shownAlpha(Node* node, Vec2 worldPoint) {
    return ShownPixels(node, ShownPixels::Extent::OwnPicture).alphaAt(worldPoint);
}

ShownScene::ShownScene(Scene* scene) {
    if (!scene) return;
    std::vector<Node*> order;
    scene->collectSceneOrder(order);
    nodes_.reserve(order.size());
    for (Node* node : order) {
        ShownPixels shown(node, ShownPixels::Extent::OwnPicture);
        if (!shown.isEmpty()) nodes_.emplace_back(node, std::move(shown));
    }
}

Node* ShownScene::topNodeAt(Vec2 worldPoint, float least) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->second.alphaAt(worldPoint) >= least) return it->first;
    return nullptr;
}

Node* topNodeAt(Scene* scene, Vec2 worldPoint, float least) {
    return ShownScene(scene).topNodeAt(worldPoint, least);
}

}  // namespace engine

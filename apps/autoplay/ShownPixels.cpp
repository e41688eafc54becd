#include "apps/autoplay/ShownPixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/NodeVisibility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace engine;

namespace {

// Alpha of the texture's pixel at (u, v), fractions of its size from the top-left
float texel(const Texture& texture, float u, float v) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return 0;
    // A fraction of exactly 1 would give index w, one past the last pixel, so the clamp brings it
    // back to w - 1.
    const int x = std::clamp(int(u * float(w)), 0, w - 1);
    const int y = std::clamp(int(v * float(h)), 0, h - 1);
    return texture.alphaAt(x, y) / 255.0f;
}

float spriteAlpha(const Sprite& sprite, Vec2 worldPoint) {
    const Texture* texture = sprite.getTexture();
    const Size size = sprite.getContentSize();
    if (!texture || size.width <= 0 || size.height <= 0) return 0;
    const Vec2 p = sprite.convertToNodeSpace(worldPoint);
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return 0;
    // Node space counts y upwards and the texture counts rows downwards, hence the 1 -: at height
    // 100, a p.y of 25 gives fy 0.75. The flips come before the texture rect, so they mirror the
    // sprite's own picture and not the whole texture.
    float fx = p.x / size.width, fy = 1 - p.y / size.height;
    if (sprite.isFlippedX()) fx = 1 - fx;
    if (sprite.isFlippedY()) fy = 1 - fy;
    const Rect& rect = sprite.getTextureRect();
    const float u = (rect.getMinX() + fx * rect.size.width) / float(texture->getPixelsWide());
    const float v = (rect.getMinY() + fy * rect.size.height) / float(texture->getPixelsHigh());
    return texel(*texture, u, v);
}

// The barycentric weights of p in the triangle, or false when p lies outside it
bool weights(const float* a, const float* b, const float* c, Vec2 p, float out[3]) {
    // The determinant is zero for a triangle without area. Its sign follows the winding and
    // cancels in the divisions, so both windings work. For (0,0), (4,0), (0,4) and p (1,1) it is
    // 16 and the weights are 0.5, 0.25 and 0.25; a point on an edge counts as inside.
    const float det = (b[1] - c[1]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[1] - c[1]);
    if (det == 0) return false;
    out[0] = ((b[1] - c[1]) * (p.x - c[0]) + (c[0] - b[0]) * (p.y - c[1])) / det;
    out[1] = ((c[1] - a[1]) * (p.x - c[0]) + (a[0] - c[0]) * (p.y - c[1])) / det;
    out[2] = 1 - out[0] - out[1];
    return out[0] >= 0 && out[1] >= 0 && out[2] >= 0;
}

float skeletonAlpha(const SkeletonNode& node, Vec2 worldPoint) {
    const Skeleton& skeleton = node.getSkeleton();
    const Vec2 p = node.convertToNodeSpace(worldPoint);
    const std::vector<Slot>& slots = skeleton.getSlots();
    float shown = 0;
    for (int index : skeleton.getDrawOrder()) {
        const Slot& slot = slots[size_t(index)];
        const Attachment* attachment = slot.attachment;
        const TexturedPart* part = attachment ? attachment->getTexturedPart() : nullptr;
        if (!part || !part->texture()) continue;
        const float tint = skeleton.color.a * slot.color.a * attachment->color.a;
        if (tint <= 0) continue;
        const std::vector<float>& world = skeleton.computeWorldVertices(slot);
        const std::vector<float>& uvs = part->uvs;
        const std::vector<int>& triangles = part->triangles;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const size_t i[3] = {size_t(triangles[t]), size_t(triangles[t + 1]),
                                 size_t(triangles[t + 2])};
            float w[3];
            if (!weights(&world[2 * i[0]], &world[2 * i[1]], &world[2 * i[2]], p, w)) continue;
            float u = 0, v = 0;
            for (int k = 0; k < 3; ++k) {
                u += w[k] * uvs[2 * i[k]];
                v += w[k] * uvs[2 * i[k] + 1];
            }
            const float alpha = tint * texel(*part->texture(), u, v);
            // Parts come back to front, so a later one covers what is already there: 0.5 over 0.5
            // gives 0.75, and the sum never passes 1.
            shown += alpha * (1 - shown);
            // One hit per part is enough; a point on an edge shared by two triangles would
            // otherwise count twice.
            break;
        }
    }
    return shown;
}

}  // namespace

float shownAlpha(const Node* node, Vec2 worldPoint) {
    if (!node || !isVisibleWithAncestors(node)) return 0;
    // A node shrunk to nothing, or inside one, draws nothing
    for (const Node* n = node; n; n = n->getParent())
        if (n->getScaleX() == 0 || n->getScaleY() == 0) return 0;
    const float opacity = node->getDisplayedOpacity() / 255.0f;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node))
        return opacity * spriteAlpha(*sprite, worldPoint);
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(node))
        return opacity * skeletonAlpha(*skeleton, worldPoint);
    return 0;
}

namespace {
const Node* topOf(const std::vector<Node*>& order, Vec2 worldPoint, float least) {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (shownAlpha(*it, worldPoint) >= least) return *it;
    return nullptr;
}

// Whole-unit steps from a point out to reach, nearest first
std::vector<Vec2> stepsWithin(float reach) {
    std::vector<Vec2> steps;
    const int most = int(std::floor(reach));
    for (int x = -most; x <= most; ++x)
        for (int y = -most; y <= most; ++y)
            if (float(x * x + y * y) <= reach * reach) steps.emplace_back(float(x), float(y));
    std::stable_sort(steps.begin(), steps.end(),
                     [](Vec2 a, Vec2 b) { return a.length() < b.length(); });
    return steps;
}
}  // namespace

const Node* topNodeAt(Scene* scene, Vec2 worldPoint, float least) {
    if (!scene) return nullptr;
    std::vector<Node*> order;
    scene->collectSceneOrder(order);
    return topOf(order, worldPoint, least);
}

std::optional<NearestShown> nearestShown(Scene* scene, Vec2 worldPoint,
                                         const std::vector<const Node*>& nodes, float reach,
                                         float least) {
    if (!scene || nodes.empty()) return std::nullopt;
    std::vector<Node*> order;
    scene->collectSceneOrder(order);
    const Size window = Director::getInstance()->getWinSize();
    std::optional<NearestShown> nearest;
    size_t nearestRank = nodes.size();
    for (const Vec2& step : stepsWithin(reach)) {
        const float distance = step.length();
        // Every point at the nearest distance is looked at, for the ties
        if (nearest && distance > nearest->distance) break;
        const Vec2 p = worldPoint + step;
        if (p.x < 0 || p.y < 0 || p.x >= window.width || p.y >= window.height) continue;
        const Node* top = topOf(order, p, least);
        const auto listed = std::find(nodes.begin(), nodes.end(), top);
        if (listed == nodes.end()) continue;
        const auto rank = size_t(listed - nodes.begin());
        if (rank < nearestRank) {
            nearest = NearestShown{top, distance};
            nearestRank = rank;
        }
    }
    return nearest;
}

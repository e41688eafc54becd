#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// What the screen shows at a point, read from the pictures of the running scene: the alpha a
// node's own picture draws there (0 to 1, its opacity and slot colours included) and which node
// is on top. Sprites and skeletons draw; other nodes show nothing of their own
float shownAlpha(const engine::Node* node, engine::Vec2 worldPoint);
// The last-drawn node whose picture shows at least least there, or null
const engine::Node* topNodeAt(engine::Scene* scene, engine::Vec2 worldPoint, float least);

// The node of the list that shows nearest the point, on top and at least least, among the points
// of the window within reach of it, with its distance (0 when it shows at the point itself); ties
// go to the node listed first. None when none of them shows within reach
struct NearestShown {
    const engine::Node* node = nullptr;
    float distance = 0;
};
std::optional<NearestShown> nearestShown(engine::Scene* scene, engine::Vec2 worldPoint,
                                         const std::vector<const engine::Node*>& nodes, float reach,
                                         float least);

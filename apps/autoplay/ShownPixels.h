#pragma once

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

#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

// A finger's pad is wider than the point a touch reports, so a touch this near what a thing
// shows still takes it: a child's touch on a thin stroke counts. In the units of the layer
// touched
constexpr float kFingerMargin = 8;

// How far the point (in space's coordinates) lies from what node and the nodes it holds show;
// 0 on it, none beyond the finger's margin
std::optional<float> fingerReach(engine::Node* node, engine::Vec2 point, const engine::Node* space);

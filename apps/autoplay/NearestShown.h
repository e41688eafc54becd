#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
class ShownScene;
}  // namespace engine

// The node of the list that shows nearest the point, on top and at least least, among the points
// of the window within reach of it, with its distance (0 when it shows at the point itself); ties
// go to the node listed first. None when none of them shows within reach
struct NearestShown {
    const engine::Node* node = nullptr;
    float distance = 0;
};
std::optional<NearestShown> nearestShown(const engine::ShownScene& shown, engine::Vec2 worldPoint,
                                         const std::vector<const engine::Node*>& nodes, float reach,
                                         float least);

#pragma once

#include <string>

namespace engine {
class SkeletonNode;
}

// A letter or object whose skeleton file could not be read would show nothing and could not
// be caught, so its level could not be finished. It gets the picture instead, as a child, and
// the picture's box as its own, the bottom middle at the node's position as a skeleton's feet
void standInForBrokenSkeleton(engine::SkeletonNode* node, const std::string& picture);

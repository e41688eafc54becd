#pragma once

#include <string>

namespace engine {
class SkeletonNode;
}

// A letter or object whose skeleton shows nothing (its file could not be read, or it lost its
// slots, attachments or pictures) could not be caught, so its level could not be finished. It
// gets the picture instead, as a child, and the picture's box as its own, the bottom middle at
// the node's position as a skeleton's feet; what is left of the skeleton is hidden
void standInForBrokenSkeleton(engine::SkeletonNode* node, const std::string& picture);

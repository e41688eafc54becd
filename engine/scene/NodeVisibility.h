#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Whether the node would be drawn: it and every node above it are visible
inline bool isVisibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace engine

#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A window-sized node that screens derive from; positioned by its bottom-left corner
class Layer : public Node {
public:
    static Layer* create();
    [[nodiscard]] bool init() override;
};

}  // namespace engine

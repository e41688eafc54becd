#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what is on stage; window-sized, positioned by its bottom-left corner
class Scene : public Node {
public:
    static Scene* create();
    [[nodiscard]] bool init() override;
};

}  // namespace engine

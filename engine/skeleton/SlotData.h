#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

// A slot's setup state; slots are kept in setup draw order, later ones on top
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    // Two-colour tint when set: the colour the picture's black turns into
    bool hasDarkColor = false;
    Color4F darkColor{0, 0, 0, 1};
    // The skin key of the setup attachment; empty for none
    std::string attachmentName;
    BlendMode blend = BlendMode::Normal;
};

}  // namespace engine

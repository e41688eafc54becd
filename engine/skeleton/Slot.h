#pragma once

#include "engine/base/Color.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Attachment;
struct Bone;

// A slot's current state. The game may set its colour; only a colour timeline of a playing
// animation overwrites it
struct Slot {
    const SlotData* data = nullptr;
    const Bone* bone = nullptr;
    Color4F color;
    // Null when it shows nothing
    const Attachment* attachment = nullptr;
};

}  // namespace engine

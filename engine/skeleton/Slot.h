#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Attachment;
struct Bone;

// A slot's current state. The game may set its colour; only a colour timeline of a playing
// animation overwrites it
struct Slot {
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color4F color;
    // Two-colour tint: the colour the picture's black turns into (alpha unused)
    Color4F darkColor{0, 0, 0, 1};
    // Null when it shows nothing
    const Attachment* attachment = nullptr;
    // Deform keys' vertices for the attachment shown; empty for its own shape
    std::vector<float> deform;
    // Which entries keyed the attachment in the animation state's latest apply
    int attachmentState = 0;

    // A new attachment starts in its own shape, unless it takes its deform keys from the
    // same attachment as the one before (a mesh and its linked meshes)
    void setAttachment(const Attachment* shown);
};

}  // namespace engine

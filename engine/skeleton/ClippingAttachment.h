#pragma once

#include "engine/skeleton/VertexAttachment.h"

namespace engine {

// A polygon that cuts what is drawn from its slot on, up to and including its end slot
class ClippingAttachment : public VertexAttachment {
public:
    ClippingAttachment() : VertexAttachment(AttachmentType::Clipping) {}

    // -1 clips to the end of the draw order
    int endSlot = -1;
};

}  // namespace engine

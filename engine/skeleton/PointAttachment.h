#pragma once

#include "engine/skeleton/Attachment.h"

namespace engine {

struct Bone;

// A position and direction in a bone's space, for the game to place things at
class PointAttachment : public Attachment {
public:
    PointAttachment() : Attachment(AttachmentType::Point) {}

    float x = 0, y = 0;
    float rotation = 0;

    size_t getWorldVertexCount() const override { return 1; }
    void computeWorldVertices(const Slot& slot, float* out) const override;
    // Degrees in skeleton space
    float computeWorldRotation(const Bone& bone) const;
};

}  // namespace engine

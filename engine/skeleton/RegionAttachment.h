#pragma once

#include "engine/skeleton/Attachment.h"

namespace engine {

struct AtlasRegion;

// One atlas region as a quad placed in its bone's space
class RegionAttachment : public Attachment, public TexturedPart {
public:
    struct Placement {
        float x = 0, y = 0;
        float rotation = 0;
        float scaleX = 1, scaleY = 1;
        float width = 0, height = 0;
    };

    // Corners come out bottom-right, bottom-left, top-left, top-right in the attachment's own
    // frame, before its rotation
    RegionAttachment(const Placement& placement, const AtlasRegion& region);

    const TexturedPart* getTexturedPart() const override { return this; }
    size_t getWorldVertexCount() const override { return 4; }
    void computeWorldVertices(const Slot& slot, float* out) const override;

    // The corners in the bone's space
    const float* getOffsets() const { return offsets_; }

private:
    float offsets_[8];
};

}  // namespace engine

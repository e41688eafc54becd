#pragma once

#include "engine/skeleton/Attachment.h"

namespace engine {

struct AtlasRegion;

// One atlas region as a quad placed in its bone's space
class RegionAttachment : public Attachment {
public:
    struct Placement {
        float x = 0, y = 0;
        float rotation = 0;
        float scaleX = 1, scaleY = 1;
        float width = 0, height = 0;
    };

    // Corners come out bottom-left, top-left, top-right, bottom-right
    RegionAttachment(const Placement& placement, const AtlasRegion& region);

    void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& bones,
                              float* out) const override;

    // The corners in the bone's space
    const float* getOffsets() const { return offsets_; }

private:
    float offsets_[8];
};

}  // namespace engine

#include "engine/skeleton/RegionAttachment.h"

#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

namespace engine {

RegionAttachment::RegionAttachment(const Placement& p, const AtlasRegion& region)
    : Attachment(AttachmentType::Region) {
    // The packed picture may be smaller than the original (whitespace stripped) and packed at
    // another scale than the skeleton's units, so everything goes through these ratios
    float kx = p.width * p.scaleX / float(region.originalWidth);
    float ky = p.height * p.scaleY / float(region.originalHeight);
    float left = -p.width * p.scaleX / 2 + float(region.offsetX) * kx;
    float bottom = -p.height * p.scaleY / 2 + float(region.offsetY) * ky;
    float right = left + float(region.width) * kx;
    float top = bottom + float(region.height) * ky;

    float r = degreesToRadians(p.rotation);
    float cs = std::cos(r), sn = std::sin(r);
    const float corners[8] = {right, bottom, left, bottom, left, top, right, top};
    for (int i = 0; i < 8; i += 2) {
        offsets_[i] = corners[i] * cs - corners[i + 1] * sn + p.x;
        offsets_[i + 1] = corners[i] * sn + corners[i + 1] * cs + p.y;
    }

    if (region.rotated) {
        // Stored turned a quarter counter-clockwise: the picture's top-left is at (u0, v1)
        uvs = {region.u1, region.v0, region.u1, region.v1,
               region.u0, region.v1, region.u0, region.v0};
    } else {
        uvs = {region.u1, region.v1, region.u0, region.v1,
               region.u0, region.v0, region.u1, region.v0};
    }
    triangles = {0, 1, 2, 2, 3, 0};
}

void RegionAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    for (int i = 0; i < 8; i += 2) {
        Vec2 p = slot.bone->localToWorld(offsets_[i], offsets_[i + 1]);
        out[i] = p.x;
        out[i + 1] = p.y;
    }
}

}  // namespace engine

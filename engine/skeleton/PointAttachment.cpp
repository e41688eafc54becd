#include "engine/skeleton/PointAttachment.h"

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

namespace engine {

void PointAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    Vec2 p = slot.bone->localToWorld(x, y);
    out[0] = p.x;
    out[1] = p.y;
}

float PointAttachment::computeWorldRotation(const Bone& bone) const {
    // The direction turned by the bone's matrix, so shear and reflection count
    float r = degreesToRadians(rotation);
    float cs = std::cos(r), sn = std::sin(r);
    return radiansToDegrees(std::atan2(cs * bone.c + sn * bone.d, cs * bone.a + sn * bone.b));
}

}  // namespace engine

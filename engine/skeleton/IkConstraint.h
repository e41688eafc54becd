#pragma once

#include <vector>

#include "engine/skeleton/ConstraintData.h"

namespace engine {

struct Bone;

// An IK constraint's current values, which timelines key, and the bones it turns
struct IkConstraint {
    const IkConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;

    void setToSetupPose();
    void apply();
};

}  // namespace engine

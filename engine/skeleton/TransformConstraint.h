/*
 * A constraint's live state: setToSetupPose loads the mixes from data, and apply uses them on the
 * bones, so data and target must be set first.
 */
#pragma once

#include <vector>

#include "engine/skeleton/ConstraintData.h"

namespace engine {

struct Bone;

struct TransformConstraint {
    const TransformConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    // At 0 a mix leaves its part of the transform alone.
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;

    void setToSetupPose();
    void apply();

private:
    void applyAbsoluteWorld();
    void applyRelativeWorld();
    void applyAbsoluteLocal();
    void applyRelativeLocal();
};

}  // namespace engine

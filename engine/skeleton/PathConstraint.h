#pragma once

#include <vector>

#include "engine/skeleton/ConstraintData.h"

namespace engine {

struct Bone;
struct Slot;
class PathAttachment;

struct PathConstraint {
    const PathConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Slot* target = nullptr;
    float position = 0, spacing = 0;
    float rotateMix = 1, translateMix = 1;

    void setToSetupPose();
    // Nothing happens unless the target slot shows a path
    void apply();

private:
    // Per bone (and one past the last), x, y and direction in radians along the path
    const std::vector<float>& computePositions(const PathAttachment& path, size_t spaceCount,
                                               bool tangents, bool percentPosition,
                                               bool percentSpacing);

    // Scratch kept between frames
    std::vector<float> spaces_, lengths_, positions_, world_, curves_;
    float segments_[10] = {};
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

// Setup values of the three kinds of constraint. Each runs at its place in `order` among all
// constraints of the skeleton, after the bones it depends on

// Turns one bone, or a chain of two, so the chain's end reaches the target bone
struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
    float mix = 1;
    // Distance before full reach at which the chain starts to straighten slowly
    float softness = 0;
    // 1 or -1: which way the joint bends
    int bendDirection = 1;
    bool compress = false, stretch = false, uniform = false;
};

// Moves bones towards the transform of a target bone
struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0;
    float offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    // Local works on the bones' local poses, world on their world transforms; relative adds
    // the target's transform instead of moving towards it
    bool local = false, relative = false;
};

// Places bones along the path attachment of a slot
struct PathConstraintData {
    enum class PositionMode { Fixed, Percent };
    enum class SpacingMode { Length, Fixed, Percent };
    enum class RotateMode { Tangent, Chain, ChainScale };

    std::string name;
    int order = 0;
    std::vector<int> bones;
    int targetSlot = 0;
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0;
    float position = 0, spacing = 0;
    float rotateMix = 1, translateMix = 1;
};

}  // namespace engine

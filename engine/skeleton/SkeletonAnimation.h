#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/skeleton/Curve.h"

namespace engine {

class Skeleton;

// Keys of one bone property, relative to the setup pose: rotate and shear add, translate adds,
// scale multiplies. curves[i] leads from key i to key i + 1
struct BoneTimeline {
    enum class Property { Rotate, Translate, Scale, Shear };

    int bone = 0;
    Property property = Property::Rotate;
    std::vector<float> times;
    // Rotate uses x only
    std::vector<Vec2> values;
    std::vector<Curve> curves;
};

// Absolute slot colours
struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color4F> colors;
    std::vector<Curve> curves;
};

// Stepped: each key shows the attachment of that skin key, or none
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::optional<std::string>> names;
};

// Each key moves some slots from their setup place; the others keep their order in the places
// left. A key that moves none is the setup order
struct DrawOrderTimeline {
    struct Move {
        int slot = 0;
        int to = 0;
    };

    std::vector<float> times;
    // By slot, each slot once, every place within the slots and taken once
    std::vector<std::vector<Move>> moves;
};

struct SkeletonAnimation {
    std::string name;
    // The last key's time
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<DrawOrderTimeline> drawOrderTimelines;

    // Poses what the animation keys at this time; before a timeline's first key its property
    // is at the setup pose. Everything it does not key is left as it is
    void apply(Skeleton& skeleton, float time) const;
    // Puts everything it keys back to the setup pose
    void resetKeyed(Skeleton& skeleton) const;
};

}  // namespace engine

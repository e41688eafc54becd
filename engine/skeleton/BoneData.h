#pragma once

#include <string>

namespace engine {

// What a bone takes over from its parent's world transform
enum class TransformMode {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection
};

// A bone's setup pose, in its parent's space. Rotation in degrees, counter-clockwise
struct BoneData {
    std::string name;
    int index = 0;
    // Parents come first, so this is always below index; -1 for the root
    int parent = -1;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
};

}  // namespace engine

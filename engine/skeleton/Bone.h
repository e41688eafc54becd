#pragma once

#include "engine/base/Math.h"
#include "engine/skeleton/BoneData.h"

namespace engine {

// A bone's current local pose and the world transform computed from it. World space is the
// skeleton's space: the skeleton node's own coordinates
struct Bone {
    const BoneData* data = nullptr;
    const Bone* parent = nullptr;

    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;

    // World matrix: the bone's x axis is (a, c), its y axis (b, d)
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;

    void setToSetupPose();
    // Parents must be updated first; the root takes the skeleton's position and scale
    void updateWorldTransform(Vec2 skeletonPosition, Vec2 skeletonScale);

    Vec2 localToWorld(Vec2 p) const {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }
    Vec2 localToWorld(float px, float py) const { return localToWorld(Vec2(px, py)); }
};

}  // namespace engine

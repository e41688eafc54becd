#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/BoneData.h"

namespace engine {

class Skeleton;

// A bone's current local pose and the world transform computed from it. World space is the
// skeleton's space: the skeleton node's own coordinates
struct Bone {
    const BoneData* data = nullptr;
    const Skeleton* skeleton = nullptr;
    Bone* parent = nullptr;
    std::vector<Bone*> children;

    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;

    // The local pose the world transform was last computed from. Constraints start from it
    // and change it; false when a constraint moved the world transform alone since
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    bool appliedValid = false;

    // World matrix: the bone's x axis is (a, c), its y axis (b, d)
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;

    // Set while the skeleton orders its updates
    bool sorted = false;

    void setToSetupPose();
    // From the local pose; parents must be updated first
    void updateWorldTransform();
    // From the given local values, which become the applied pose
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY,
                              float shearX, float shearY);
    // Works out the applied pose that gives the current world transform
    void updateAppliedTransform();

    Vec2 localToWorld(Vec2 p) const {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }
    Vec2 localToWorld(float px, float py) const { return localToWorld(Vec2(px, py)); }
    // Degrees of the world x axis
    float getWorldRotationX() const;
};

}  // namespace engine

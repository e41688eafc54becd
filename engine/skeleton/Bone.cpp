#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine {

namespace {

// A 2x2 matrix with columns (a, c) and (b, d), like the bone's world axes
struct Axes {
    float a = 1, b = 0, c = 0, d = 1;

    Axes operator*(const Axes& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    float determinant() const { return a * d - b * c; }
};

Axes rotationAxes(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, -sn, sn, cs};
}

// The local matrix: x axis at rotation + shearX, y axis at rotation + 90 + shearY, each scaled
Axes localAxes(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    float rx = degreesToRadians(rotation + shearX);
    float ry = degreesToRadians(rotation + 90 + shearY);
    return {std::cos(rx) * scaleX, std::cos(ry) * scaleY, std::sin(rx) * scaleX,
            std::sin(ry) * scaleY};
}

// Keeps the parent's stretch along its own x axis and across it, without its turn or mirroring
Axes stretchWithoutRotation(const Axes& parent) {
    float lengthSquared = parent.a * parent.a + parent.c * parent.c;
    if (lengthSquared > 1e-8f) {
        float length = std::sqrt(lengthSquared);
        float across = std::fabs(parent.determinant()) / length;
        float angle = std::atan2(parent.c, parent.a);
        Axes turn = rotationAxes(angle), back = rotationAxes(-angle);
        return turn * Axes{length, 0, 0, across} * back;
    }
    // The parent's x axis collapsed: only its y axis is left to follow
    float lengthY = std::hypot(parent.b, parent.d);
    float angle = std::atan2(parent.d, parent.b) - kPi / 2;
    return rotationAxes(angle) * Axes{0, 0, 0, lengthY} * rotationAxes(-angle);
}

// The parent's turn applied to this bone's direction, at unit scale
Axes rotationWithoutScale(const Axes& parent, float rotation, bool keepReflection) {
    float r = degreesToRadians(rotation);
    float zx = parent.a * std::cos(r) + parent.b * std::sin(r);
    float zy = parent.c * std::cos(r) + parent.d * std::sin(r);
    float length = std::hypot(zx, zy);
    if (length > 1e-5f) {
        zx /= length;
        zy /= length;
    }
    float side = keepReflection && parent.determinant() < 0 ? -1.0f : 1.0f;
    return {zx, -zy * side, zy, zx * side};
}

}  // namespace

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Bone::updateWorldTransform(Vec2 skeletonPosition, Vec2 skeletonScale) {
    const Axes skeleton{skeletonScale.x, 0, 0, skeletonScale.y};
    Axes world;
    if (!parent) {
        world = skeleton * localAxes(rotation, scaleX, scaleY, shearX, shearY);
        worldX = x * skeletonScale.x + skeletonPosition.x;
        worldY = y * skeletonScale.y + skeletonPosition.y;
    } else {
        const Axes parentAxes{parent->a, parent->b, parent->c, parent->d};
        worldX = parent->a * x + parent->b * y + parent->worldX;
        worldY = parent->c * x + parent->d * y + parent->worldY;
        // The parent without the skeleton's own scale, which every mode keeps
        const Axes unscaled = Axes{skeletonScale.x != 0 ? 1 / skeletonScale.x : 0, 0, 0,
                                   skeletonScale.y != 0 ? 1 / skeletonScale.y : 0} *
                              parentAxes;
        switch (data->transformMode) {
            case TransformMode::Normal:
                world = parentAxes * localAxes(rotation, scaleX, scaleY, shearX, shearY);
                break;
            case TransformMode::OnlyTranslation:
                world = skeleton * localAxes(rotation, scaleX, scaleY, shearX, shearY);
                break;
            case TransformMode::NoRotationOrReflection:
                world = skeleton * stretchWithoutRotation(unscaled) *
                        localAxes(rotation, scaleX, scaleY, shearX, shearY);
                break;
            case TransformMode::NoScale:
            case TransformMode::NoScaleOrReflection:
                world = skeleton *
                        rotationWithoutScale(unscaled, rotation,
                                             data->transformMode == TransformMode::NoScale) *
                        localAxes(0, scaleX, scaleY, shearX, shearY);
                break;
        }
    }
    a = world.a;
    b = world.b;
    c = world.c;
    d = world.d;
}

}  // namespace engine

/*
 * Computes a bone's world matrix and position from its local pose and its parent, and works back
 * from a world transform to local values. The forward pass first stores the values it was given as
 * the applied pose, then combines them with the parent's world axes in the way the bone's
 * transform mode asks. updateAppliedTransform goes the other way and refills the applied pose from
 * the world transform. Both directions read the parent's world values as they stand, so a stale
 * parent gives a wrong result.
 */
#include "engine/skeleton/Bone.h"

#include <cmath>

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// A 2x2 matrix with columns (a, c) and (b, d), like the bone's world axes
struct Axes {
    float a = 1, b = 0, c = 0, d = 1;

    // The right-hand matrix acts first, so parent * local places the local axes inside the parent.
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
    // The y axis has its own angle, so shear can take it off the right angle. With no rotation and
    // no shear it points to (0, 1) and the matrix is a plain scale.
    float ry = degreesToRadians(rotation + 90 + shearY);
    return {std::cos(rx) * scaleX, std::cos(ry) * scaleY, std::sin(rx) * scaleX,
            std::sin(ry) * scaleY};
}

// Keeps the parent's stretch along its own x axis and across it, without its turn or mirroring
Axes stretchWithoutRotation(const Axes& parent) {
    float lengthSquared = parent.a * parent.a + parent.c * parent.c;
    if (lengthSquared > 1e-8f) {
        float length = std::sqrt(lengthSquared);
        // The determinant is the area the axes span, so dividing by the x length leaves the
        // stretch across it. Axes (2, 0) and (1, 3) give 6 / 2 = 3. The absolute value drops the
        // mirroring.
        float across = std::fabs(parent.determinant()) / length;
        float angle = std::atan2(parent.c, parent.a);
        Axes turn = rotationAxes(angle), back = rotationAxes(-angle);
        // Turning back, stretching and turning again leaves no net rotation. A parent turned 90
        // degrees with scales 2 and 1 stretches by 2 along the vertical and by 1 along the
        // horizontal.
        return turn * Axes{length, 0, 0, across} * back;
    }
    // The parent's x axis collapsed: only its y axis is left to follow
    float lengthY = std::hypot(parent.b, parent.d);
    // A quarter turn back from the y axis gives the x direction that belongs to it, so the second
    // scale acts along the parent's y axis.
    float angle = std::atan2(parent.d, parent.b) - kPi / 2;
    return rotationAxes(angle) * Axes{0, 0, 0, lengthY} * rotationAxes(-angle);
}

// The parent's turn applied to this bone's direction, at unit scale
Axes rotationWithoutScale(const Axes& parent, float rotation, bool keepReflection) {
    float r = degreesToRadians(rotation);
    float zx = parent.a * std::cos(r) + parent.b * std::sin(r);
    float zy = parent.c * std::cos(r) + parent.d * std::sin(r);
    float length = std::hypot(zx, zy);
    // A direction collapsed to almost nothing is left as it is, because dividing by its length
    // would blow up.
    if (length > 1e-5f) {
        zx /= length;
        zy /= length;
    }
    // The y axis is the x axis turned 90 degrees. For a mirrored parent it points the other way
    // when the reflection is kept.
    float side = keepReflection && parent.determinant() < 0 ? -1.0f : 1.0f;
    return {zx, -zy * side, zy, zx * side};
}

}  // namespace

// Resets the local pose only; the world transform keeps its old values until the next update.
void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Bone::updateWorldTransform() {
    updateWorldTransform(x, y, rotation, scaleX, scaleY, shearX, shearY);
}

void Bone::updateWorldTransform(float lx, float ly, float lrotation, float lscaleX, float lscaleY,
                                float lshearX, float lshearY) {
    ax = lx;
    ay = ly;
    arotation = lrotation;
    ascaleX = lscaleX;
    ascaleY = lscaleY;
    ashearX = lshearX;
    ashearY = lshearY;
    appliedValid = true;

    const Vec2 skeletonPosition = skeleton ? skeleton->position : Vec2();
    const Vec2 skeletonScale = skeleton ? skeleton->scale : Vec2(1, 1);
    const Axes skeletonAxes{skeletonScale.x, 0, 0, skeletonScale.y};
    const Axes local = localAxes(lrotation, lscaleX, lscaleY, lshearX, lshearY);
    Axes world;
    if (!parent) {
        world = skeletonAxes * local;
        worldX = lx * skeletonScale.x + skeletonPosition.x;
        worldY = ly * skeletonScale.y + skeletonPosition.y;
    } else {
        const Axes parentAxes{parent->a, parent->b, parent->c, parent->d};
        // The position follows the full parent matrix in every mode. The transform mode changes
        // only the axes.
        worldX = parent->a * lx + parent->b * ly + parent->worldX;
        worldY = parent->c * lx + parent->d * ly + parent->worldY;
        // The parent without the skeleton's own scale, which every mode keeps
        const Axes unscaled = Axes{skeletonScale.x != 0 ? 1 / skeletonScale.x : 0, 0, 0,
                                   skeletonScale.y != 0 ? 1 / skeletonScale.y : 0} *
                              parentAxes;
        // The modes that take the parent apart work on unscaled and put skeletonAxes back in
        // front. Otherwise a skeleton flipped with scale -1 would look like a mirrored parent bone
        // and lose its flip.
        switch (data->transformMode) {
            case TransformMode::Normal:
                world = parentAxes * local;
                break;
            case TransformMode::OnlyTranslation:
                world = skeletonAxes * local;
                break;
            case TransformMode::NoRotationOrReflection:
                world = skeletonAxes * stretchWithoutRotation(unscaled) * local;
                break;
            case TransformMode::NoScale:
            case TransformMode::NoScaleOrReflection:
                // The rotation already went into rotationWithoutScale, so the local axes are built
                // with 0 to avoid turning twice.
                world = skeletonAxes *
                        rotationWithoutScale(unscaled, lrotation,
                                             data->transformMode == TransformMode::NoScale) *
                        localAxes(0, lscaleX, lscaleY, lshearX, lshearY);
                break;
        }
    }
    a = world.a;
    b = world.b;
    c = world.c;
    d = world.d;
}

void Bone::updateAppliedTransform() {
    appliedValid = true;
    if (!parent) {
        ax = worldX;
        ay = worldY;
        arotation = radiansToDegrees(std::atan2(c, a));
        ascaleX = std::sqrt(a * a + c * c);
        ascaleY = std::sqrt(b * b + d * d);
        // Rotation, two scales and two shears are five values for a matrix of four, so shearX is
        // fixed at 0 and the rotation alone carries the x axis.
        ashearX = 0;
        ashearY = radiansToDegrees(std::atan2(a * b + c * d, a * d - b * c));
        return;
    }
    // The world transform seen from the parent: its inverse times ours
    const float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    const float inverse = 1 / (pa * pd - pb * pc);
    const float dx = worldX - parent->worldX, dy = worldY - parent->worldY;
    // Under a parent at (10, 0) with scale 2, a bone at world (16, 0) has dx 6 and inverse 1 / 4,
    // so ax is 6 * 2 / 4 = 3.
    ax = (dx * pd - dy * pb) * inverse;
    ay = (dy * pa - dx * pc) * inverse;
    const float ia = inverse * pd, id = inverse * pa, ib = inverse * pb, ic = inverse * pc;
    const float ra = ia * a - ib * c, rb = ia * b - ib * d, rc = id * c - ic * a,
                rd = id * d - ic * b;
    ashearX = 0;
    ascaleX = std::sqrt(ra * ra + rc * rc);
    // The division below needs an x axis of some length. A collapsed one has no direction either,
    // so the other branch works from the y axis.
    if (ascaleX > 0.0001f) {
        float det = ra * rd - rb * rc;
        ascaleY = det / ascaleX;
        ashearY = radiansToDegrees(std::atan2(ra * rb + rc * rd, det));
        arotation = radiansToDegrees(std::atan2(rc, ra));
    } else {
        ascaleX = 0;
        ascaleY = std::sqrt(rb * rb + rd * rd);
        ashearY = 0;
        arotation = 90 - radiansToDegrees(std::atan2(rd, rb));
    }
}

float Bone::getWorldRotationX() const {
    return radiansToDegrees(std::atan2(c, a));
}

}  // namespace engine

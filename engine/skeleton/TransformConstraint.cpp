/*
 * Moves the constrained bones towards a target bone's transform, or adds the target's transform to
 * theirs, by four separate mixes. The world variants edit the bones' matrices directly and mark
 * their applied local values stale. The local variants refresh stale values first, blend them and
 * rebuild the world transform. In a matrix, (a, c) is the bone's x axis in the world and (b, d)
 * its y axis, so atan2 of a pair is the axis's angle and its length is the scale.
 */
#include "engine/skeleton/TransformConstraint.h"

#include <cmath>

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Bone.h"

namespace engine {

namespace {

// Turns both axes and leaves the bone's position alone. A quarter turn takes a 1, b 0, c 0, d 1 to
// a 0, b -1, c 1, d 0.
void rotateWorld(Bone& bone, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    // Copies, because a and b are overwritten before c and d are worked out from them.
    float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    bone.a = cs * a - sn * c;
    bone.b = cs * b - sn * d;
    bone.c = sn * a + cs * c;
    bone.d = sn * b + cs * d;
}

// Turns the world y axis to the given angle, keeping its length
void setWorldYAxis(Bone& bone, float radians) {
    float length = std::sqrt(bone.b * bone.b + bone.d * bone.d);
    bone.b = std::cos(radians) * length;
    bone.d = std::sin(radians) * length;
}

struct WorldOffsets {
    float rotation, shearY;
};

// The offsets in radians; a reflected target turns them the other way
WorldOffsets worldOffsets(const Bone& target, const TransformConstraintData& data) {
    // The sign of the determinant tells whether the target is mirrored. An offset of 90 degrees
    // becomes pi / 2 for a 1, d 1 but -pi / 2 for a -1, d 1; a target flattened to zero area
    // counts as mirrored.
    const float toRadians = target.a * target.d - target.b * target.c > 0 ? kPi / 180 : -kPi / 180;
    return {data.offsetRotation * toRadians, data.offsetShearY * toRadians};
}

}  // namespace

// Copies the mixes from the data, dropping values set on this constraint since.
void TransformConstraint::setToSetupPose() {
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
    scaleMix = data->scaleMix;
    shearMix = data->shearMix;
}

void TransformConstraint::apply() {
    if (data->local) {
        if (data->relative)
            applyRelativeLocal();
        else
            applyAbsoluteLocal();
    } else {
        if (data->relative)
            applyRelativeWorld();
        else
            applyAbsoluteWorld();
    }
}

// Absolute: at mix 1 and without offsets a bone takes on the target's own rotation, position,
// scale and shear. The order matters, as the shear step reads the axes after rotation has turned
// them.
void TransformConstraint::applyAbsoluteWorld() {
    const Bone& t = *target;
    const auto [offsetRotation, offsetShearY] = worldOffsets(t, *data);
    for (Bone* bone : bones) {
        bool modified = false;
        if (rotateMix != 0) {
            // Wrapped so that the bone turns the short way round: with the target at 170 degrees
            // and the bone at -170, the difference of 340 becomes -20.
            float r =
                wrapRadians(std::atan2(t.c, t.a) - std::atan2(bone->c, bone->a) + offsetRotation);
            rotateWorld(*bone, r * rotateMix);
            modified = true;
        }
        if (translateMix != 0) {
            // The offset lies in the target's space, so the point aimed at turns and scales with
            // the target.
            Vec2 p = t.localToWorld(data->offsetX, data->offsetY);
            bone->worldX += (p.x - bone->worldX) * translateMix;
            bone->worldY += (p.y - bone->worldY) * translateMix;
            modified = true;
        }
        if (scaleMix > 0) {
            float s = std::sqrt(bone->a * bone->a + bone->c * bone->c);
            float ts = std::sqrt(t.a * t.a + t.c * t.c);
            // Here s changes from a length to a factor: length 2, target length 4 and mix 0.5 give
            // (2 + 1) / 2 = 1.5, so the axis becomes 3 long. The check avoids dividing by a length
            // near zero.
            if (s > 0.00001f) s = (s + (ts - s + data->offsetScaleX) * scaleMix) / s;
            bone->a *= s;
            bone->c *= s;
            s = std::sqrt(bone->b * bone->b + bone->d * bone->d);
            ts = std::sqrt(t.b * t.b + t.d * t.d);
            if (s > 0.00001f) s = (s + (ts - s + data->offsetScaleY) * scaleMix) / s;
            bone->b *= s;
            bone->d *= s;
            modified = true;
        }
        if (shearMix > 0) {
            // The angle between the axes moves towards the target's
            float by = std::atan2(bone->d, bone->b);
            // With the target's axes 90 degrees apart, the bone's 60 and mix 0.5, the y axis turns
            // by 15 degrees; the x axis stays.
            float r = wrapRadians(std::atan2(t.d, t.b) - std::atan2(t.c, t.a) -
                                  (by - std::atan2(bone->c, bone->a)));
            setWorldYAxis(*bone, by + (r + offsetShearY) * shearMix);
            modified = true;
        }
        // The matrix no longer matches the applied local values; the flag makes the local variants
        // recompute them before reading them.
        if (modified) bone->appliedValid = false;
    }
}

// Relative: the target's transform is added on top of the bone's own, so a target with no
// rotation, position, scale change or shear, and no offsets, leaves the bone as it was.
void TransformConstraint::applyRelativeWorld() {
    const Bone& t = *target;
    const auto [offsetRotation, offsetShearY] = worldOffsets(t, *data);
    for (Bone* bone : bones) {
        bool modified = false;
        if (rotateMix != 0) {
            float r = wrapRadians(std::atan2(t.c, t.a) + offsetRotation);
            rotateWorld(*bone, r * rotateMix);
            modified = true;
        }
        if (translateMix != 0) {
            Vec2 p = t.localToWorld(data->offsetX, data->offsetY);
            bone->worldX += p.x * translateMix;
            bone->worldY += p.y * translateMix;
            modified = true;
        }
        if (scaleMix > 0) {
            // Only the target's departure from length 1 counts: length 1.5 at mix 0.5 gives a
            // factor of 1.25.
            float s = (std::sqrt(t.a * t.a + t.c * t.c) - 1 + data->offsetScaleX) * scaleMix + 1;
            bone->a *= s;
            bone->c *= s;
            s = (std::sqrt(t.b * t.b + t.d * t.d) - 1 + data->offsetScaleY) * scaleMix + 1;
            bone->b *= s;
            bone->d *= s;
            modified = true;
        }
        if (shearMix > 0) {
            float r = wrapRadians(std::atan2(t.d, t.b) - std::atan2(t.c, t.a));
            float by = std::atan2(bone->d, bone->b);
            // Axes without shear stand a quarter turn apart, so that much is taken off: a target
            // whose axes are 100 degrees apart turns the bone's y axis by 10 at mix 1.
            setWorldYAxis(*bone, by + (r - kPi / 2 + offsetShearY) * shearMix);
            modified = true;
        }
        if (modified) bone->appliedValid = false;
    }
}

// Blends the applied local values, in degrees and relative to each bone's parent, so bones under
// different parents can match locally yet differ in the world.
void TransformConstraint::applyAbsoluteLocal() {
    Bone& t = *target;
    // A world constraint that ran earlier may have changed only the target's matrix; without this
    // the blend would read old local values.
    if (!t.appliedValid) t.updateAppliedTransform();
    for (Bone* bone : bones) {
        if (!bone->appliedValid) bone->updateAppliedTransform();
        float rotation = bone->arotation;
        if (rotateMix != 0)
            rotation += wrapDegrees(t.arotation - rotation + data->offsetRotation) * rotateMix;
        float x = bone->ax, y = bone->ay;
        if (translateMix != 0) {
            x += (t.ax - x + data->offsetX) * translateMix;
            y += (t.ay - y + data->offsetY) * translateMix;
        }
        float scaleX = bone->ascaleX, scaleY = bone->ascaleY;
        if (scaleMix != 0) {
            if (scaleX > 0.00001f)
                scaleX = (scaleX + (t.ascaleX - scaleX + data->offsetScaleX) * scaleMix) / scaleX;
            if (scaleY > 0.00001f)
                scaleY = (scaleY + (t.ascaleY - scaleY + data->offsetScaleY) * scaleMix) / scaleY;
        }
        // The editor's 3.8 runtime puts the shear change into the bone's own pose, where it
        // shows from the next update on (or never, when a timeline keys the shear): so does
        // this one, to pose as the editor does
        const float shearY = bone->ashearY;
        if (shearMix != 0)
            bone->shearY += wrapDegrees(t.ashearY - shearY + data->offsetShearY) * shearMix;
        bone->updateWorldTransform(x, y, rotation, scaleX, scaleY, bone->ashearX, shearY);
    }
}

void TransformConstraint::applyRelativeLocal() {
    Bone& t = *target;
    if (!t.appliedValid) t.updateAppliedTransform();
    for (Bone* bone : bones) {
        if (!bone->appliedValid) bone->updateAppliedTransform();
        float rotation = bone->arotation;
        // The target's whole rotation is added, not a difference, so nothing is wrapped: rotation
        // 30, offset 10 and mix 0.5 add 20 degrees.
        if (rotateMix != 0) rotation += (t.arotation + data->offsetRotation) * rotateMix;
        float x = bone->ax, y = bone->ay;
        if (translateMix != 0) {
            x += (t.ax + data->offsetX) * translateMix;
            y += (t.ay + data->offsetY) * translateMix;
        }
        float scaleX = bone->ascaleX, scaleY = bone->ascaleY;
        if (scaleMix > 0) {
            // Scale multiplies, with 1 as no change: target scale 1.2 at mix 0.5 gives a factor of
            // 1.1.
            if (scaleX > 0.00001f) scaleX *= (t.ascaleX - 1 + data->offsetScaleX) * scaleMix + 1;
            if (scaleY > 0.00001f) scaleY *= (t.ascaleY - 1 + data->offsetScaleY) * scaleMix + 1;
        }
        float shearY = bone->ashearY;
        if (shearMix > 0) shearY += (t.ashearY + data->offsetShearY) * shearMix;
        bone->updateWorldTransform(x, y, rotation, scaleX, scaleY, bone->ashearX, shearY);
    }
}

}  // namespace engine

/*
 * Solves IK for one bone or a parent and child, and blends the result in by the constraint's mix.
 * The solvers read the bones' applied local values, refreshing them first when they are marked
 * invalid, work out the turn that would reach the target, and write it back through
 * updateWorldTransform. The target's world position is read as it stands, so the target must be
 * posed before apply runs.
 */
#include "engine/skeleton/IkConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// What a bone without a parent is measured against
const Bone kNoParent;

// Turns one bone to point at the target; compress and stretch scale it along its length so
// its tip reaches the target
void aimOne(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
            float alpha) {
    // The solver starts from the applied local values, so they have to match the bone's current
    // pose before they are read.
    if (!bone.appliedValid) bone.updateAppliedTransform();
    const Bone& p = bone.parent ? *bone.parent : kNoParent;
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    // Starts from minus the current rotation and shear, so adding the target's angle below leaves
    // just the turn still to make.
    float rotationIK = -bone.ashearX - bone.arotation;
    float tx = 0, ty = 0;
    const Vec2 skeletonScale = bone.skeleton->scale;
    switch (bone.data->transformMode) {
        case TransformMode::OnlyTranslation:
            tx = targetX - bone.worldX;
            ty = targetY - bone.worldY;
            break;
        case TransformMode::NoRotationOrReflection: {
            // The parent's turn does not reach this bone: take the target in a parent space
            // without it
            float s = std::fabs(pa * pd - pb * pc) / (pa * pa + pc * pc);
            float sa = pa / skeletonScale.x, sc = pc / skeletonScale.y;
            pb = -sc * s * skeletonScale.x;
            pd = sa * s * skeletonScale.y;
            rotationIK += radiansToDegrees(std::atan2(sc, sa));
            [[fallthrough]];
        }
        default: {
            // Takes the target through the inverse of the parent's matrix, then relative to the
            // bone's own origin.
            float x = targetX - p.worldX, y = targetY - p.worldY;
            float det = pa * pd - pb * pc;
            tx = (x * pd - y * pb) / det - bone.ax;
            ty = (y * pa - x * pc) / det - bone.ay;
        }
    }
    rotationIK += radiansToDegrees(std::atan2(ty, tx));
    // A bone with negative scale x points along its negative x axis, half a turn away.
    if (bone.ascaleX < 0) rotationIK += 180;
    // Wrapping has to come before alpha scales the turn: 350 and -10 degrees aim the same way at
    // full mix, but at half mix they give 175 and -5.
    rotationIK = wrapTurn(rotationIK);
    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        if (bone.data->transformMode == TransformMode::NoScale ||
            bone.data->transformMode == TransformMode::NoScaleOrReflection) {
            tx = targetX - bone.worldX;
            ty = targetY - bone.worldY;
        }
        float length = bone.data->length * sx, distance = std::sqrt(tx * tx + ty * ty);
        if (((compress && distance < length) || (stretch && distance > length)) &&
            length > 0.0001f) {
            // For length 100, distance 150 and alpha 0.5, s is 1.25, half of the stretch needed.
            // The length test above keeps this division away from zero.
            float s = (distance / length - 1) * alpha + 1;
            sx *= s;
            if (uniform) sy *= s;
        }
    }
    bone.updateWorldTransform(bone.ax, bone.ay, bone.arotation + rotationIK * alpha, sx, sy,
                              bone.ashearX, bone.ashearY);
}

// Bends a parent and child so the child's tip reaches the target. Works in the space of the
// parent's parent; a non-uniformly scaled parent makes the child's reach an ellipse
void aimTwo(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection,
            bool stretch, float softness, float alpha) {
    if (alpha == 0) {
        child.updateWorldTransform();
        return;
    }
    if (!parent.appliedValid) parent.updateAppliedTransform();
    if (!child.appliedValid) child.updateAppliedTransform();
    const float px = parent.ax, py = parent.ay;
    float psx = parent.ascaleX, psy = parent.ascaleY, csx = child.ascaleX;
    float sx = psx;
    // Reflections of the two bones, undone here and put back at the end
    float parentFlip = 0, childFlip = 0, bendSign = 1;
    if (psx < 0) {
        psx = -psx;
        parentFlip = 180;
        bendSign = -1;
    }
    if (psy < 0) {
        psy = -psy;
        bendSign = -bendSign;
    }
    if (csx < 0) {
        csx = -csx;
        childFlip = 180;
    }
    const float cx = child.ax;
    float cy, cwx, cwy;
    float a = parent.a, b = parent.b, c = parent.c, d = parent.d;
    const bool uniform = std::fabs(psx - psy) <= 0.0001f;
    // With unequal parent scales the ellipse solution needs the joint on the parent's x axis, so
    // the child's local y is taken as 0, also when the child is written back.
    if (!uniform) {
        cy = 0;
        cwx = a * cx + parent.worldX;
        cwy = c * cx + parent.worldY;
    } else {
        cy = child.ay;
        cwx = a * cx + b * cy + parent.worldX;
        cwy = c * cx + d * cy + parent.worldY;
    }
    // From here a to d hold the matrix of the parent's parent, and x and y are scratch values. The
    // joint and the target are both brought into that space, relative to the parent's origin.
    const Bone& pp = parent.parent ? *parent.parent : kNoParent;
    a = pp.a;
    b = pp.b;
    c = pp.c;
    d = pp.d;
    const float inverse = 1 / (a * d - b * c);
    float x = cwx - pp.worldX, y = cwy - pp.worldY;
    float dx = (x * d - y * b) * inverse - px, dy = (y * a - x * c) * inverse - py;
    const float l1 = std::sqrt(dx * dx + dy * dy);
    float l2 = child.data->length * csx;
    float a1, a2;
    // Such a short first bone has to be handled apart, since the cosine below divides by l1.
    if (l1 < 0.0001f) {
        // The child sits on the parent's origin: only the parent can aim
        aimOne(parent, targetX, targetY, false, stretch, false, alpha);
        child.updateWorldTransform(cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX,
                                   child.ashearY);
        return;
    }
    x = targetX - pp.worldX;
    y = targetY - pp.worldY;
    float tx = (x * d - y * b) * inverse - px, ty = (y * a - x * c) * inverse - py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Near full reach the target is pulled in along a curve so the chain straightens
        // gradually
        softness *= psx * (csx + 1) / 2;
        // sd is how far the target has entered the soft zone. For a reach of 100, softness 20 and
        // a target at 100, sd is 20 and p becomes 0.05, so the chain aims at 95. It becomes fully
        // straight only at distance 120.
        float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
        if (sd > 0) {
            float p = std::min(1.0f, sd / (softness * 2)) - 1;
            p = (sd - softness * (1 - p * p)) / td;
            tx -= p * tx;
            ty -= p * ty;
            dd = tx * tx + ty * ty;
        }
    }
    if (uniform) {
        // Law of cosines
        l2 *= psx;
        // This is the cosine of the bend at the joint, where 1 is straight. With both lengths 50
        // and dd 5000 it is 0, a bend of 90 degrees. Above 1 the target is out of reach, and below
        // -1 it is too close, so the chain folds back.
        float cosine = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        if (cosine < -1) {
            cosine = -1;
        } else if (cosine > 1) {
            cosine = 1;
            if (stretch) sx *= (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
        }
        a2 = std::acos(cosine) * float(bendDirection);
        a = l1 + l2 * cosine;
        b = l2 * std::sin(a2);
        a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
    } else {
        // The child's tip moves on an ellipse around the joint: intersect it with the circle
        // of the target's distance, or take its nearest or farthest point when they miss
        a = psx * l2;
        b = psy * l2;
        const float aa = a * a, bb = b * b, ta = std::atan2(ty, tx);
        // c2, c1 and c are the coefficients of a quadratic in r, the coordinate along the parent's
        // x axis at which the ellipse meets the target's circle.
        c = bb * l1 * l1 + aa * dd - aa * bb;
        const float c1 = -2 * bb * l1, c2 = bb - aa;
        d = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (d >= 0) {
            float q = std::sqrt(d);
            if (c1 < 0) q = -q;
            // Giving q the sign opposite to c1 avoids subtracting nearly equal numbers; the two
            // roots are then q / c2 and c / q.
            q = -(c1 + q) / 2;
            float r0 = q / c2, r1 = c / q;
            float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            if (r * r <= dd) {
                y = std::sqrt(dd - r * r) * float(bendDirection);
                a1 = ta - std::atan2(y, r);
                a2 = std::atan2(y / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            // The search starts from the ellipse's two ends on the x axis, at l1 - a and l1 + a.
            // The distance can also peak or dip where the cosine equals c below, so that point is
            // tried if it exists.
            float minAngle = kPi, minX = l1 - a, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
            c = -a * l1 / (aa - bb);
            if (c >= -1 && c <= 1) {
                c = std::acos(c);
                x = a * std::cos(c) + l1;
                y = b * std::sin(c);
                d = x * x + y * y;
                if (d < minDist) {
                    minAngle = c;
                    minDist = d;
                    minX = x;
                    minY = y;
                }
                if (d > maxDist) {
                    maxAngle = c;
                    maxDist = d;
                    maxX = x;
                    maxY = y;
                }
            }
            if (dd <= (minDist + maxDist) / 2) {
                a1 = ta - std::atan2(minY * float(bendDirection), minX);
                a2 = minAngle * float(bendDirection);
            } else {
                a1 = ta - std::atan2(maxY * float(bendDirection), maxX);
                a2 = maxAngle * float(bendDirection);
            }
        }
    }
    // The solved angles run along the line from the parent's origin to the joint. When the child
    // sits off the parent's x axis, this offset is taken from the parent's turn and given back to
    // the child's.
    const float childOffset = std::atan2(cy, cx) * bendSign;
    float rotation = parent.arotation;
    a1 = wrapTurn(radiansToDegrees(a1 - childOffset) + parentFlip - rotation);
    // The parent is written first because the child is placed relative to it. Its shear is set to
    // 0, as the solution does not account for any.
    parent.updateWorldTransform(px, py, rotation + a1 * alpha, sx, parent.ascaleY, 0, 0);
    rotation = child.arotation;
    a2 = wrapTurn((radiansToDegrees(a2 + childOffset) - child.ashearX) * bendSign + childFlip -
                  rotation);
    child.updateWorldTransform(cx, cy, rotation + a2 * alpha, child.ascaleX, child.ascaleY,
                               child.ashearX, child.ashearY);
}

}  // namespace

void IkConstraint::setToSetupPose() {
    mix = data->mix;
    softness = data->softness;
    bendDirection = data->bendDirection;
    compress = data->compress;
    stretch = data->stretch;
}

// With two bones, the first must be the parent of the second. Compress and uniform affect only the
// single bone case, and any other number of bones does nothing.
void IkConstraint::apply() {
    if (bones.size() == 1) {
        aimOne(*bones[0], target->worldX, target->worldY, compress, stretch, data->uniform, mix);
    } else if (bones.size() == 2) {
        aimTwo(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch,
               softness, mix);
    }
}

}  // namespace engine

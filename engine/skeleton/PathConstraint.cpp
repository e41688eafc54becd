/*
 * Lays a row of bones along the path shown by a target slot, moving, turning or stretching them by
 * the mixes. The distance from each bone to the next is worked out first, then turned into points
 * and directions on the path, and last each bone's world matrix is blended towards its point.
 * Curves are sized by their stored setup lengths or by stepping along the current pose. Percent
 * spaces are scaled in place, so spaces_ holds distances by the time the bones are turned. The
 * bones must already be posed in the world, since their matrices are read and edited here.
 */
#include "engine/skeleton/PathConstraint.h"

#include <cmath>

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/PathAttachment.h"
#include "engine/skeleton/Slot.h"

namespace engine {

namespace {

// Lengths, spaces and curve parameters below this count as zero, which keeps them out of divisions
// and angles.
constexpr float kEpsilon = 0.00001f;

// Before the start of an open path: straight on backwards from its first point, along its
// first handle
void placeBefore(float p, const float* w, float* out) {
    // p is negative here, so adding it goes backwards: with the handle straight to the right, p =
    // -5 lands at x1 - 5.
    float x1 = w[0], y1 = w[1], r = std::atan2(w[3] - y1, w[2] - x1);
    out[0] = x1 + p * std::cos(r);
    out[1] = y1 + p * std::sin(r);
    out[2] = r;
}

// Past the end of an open path: straight on from its last point
void placeAfter(float p, const float* w, float* out) {
    // w holds the last point's handle in, then the point itself; p is the distance beyond that
    // point.
    float x1 = w[2], y1 = w[3], r = std::atan2(y1 - w[1], x1 - w[0]);
    out[0] = x1 + p * std::cos(r);
    out[1] = y1 + p * std::sin(r);
    out[2] = r;
}

// A point of one cubic at parameter p, and the curve's direction there when asked
void placeOnCurve(float p, float x1, float y1, float cx1, float cy1, float cx2, float cy2, float x2,
                  float y2, float* out, bool tangents) {
    // NaN arrives when a piece has no length (0 / 0 in fractionWithin); the curve's start stands
    // in for it.
    if (p < kEpsilon || std::isnan(p)) {
        out[0] = x1;
        out[1] = y1;
        out[2] = std::atan2(cy1 - y1, cx1 - x1);
        return;
    }
    float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
    float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
    float x = x1 * uuu + cx1 * uut3 + cx2 * utt3 + x2 * ttt;
    float y = y1 * uuu + cy1 * uut3 + cy2 * utt3 + y2 * ttt;
    out[0] = x;
    out[1] = y;
    // Without tangents the direction stays at the 0 that computePositions filled in.
    if (!tangents) return;
    // This close to the start the difference used below shrinks towards rounding noise, so the
    // handle gives the direction.
    if (p < 0.001f) {
        out[2] = std::atan2(cy1 - y1, cx1 - x1);
    } else {
        // From the point of the quadratic one degree down, which lies on the tangent
        out[2] = std::atan2(y - (y1 * uu + cy1 * ut * 2 + cy2 * tt),
                            x - (x1 * uu + cx1 * ut * 2 + cx2 * tt));
    }
}

// A closed path goes round and round, both ways
float aroundClosedPath(float p, float length) {
    // fmod keeps the sign of p: -30 on a path of 100 stays -30, and the next line makes it 70.
    p = std::fmod(p, length);
    return p < 0 ? p + length : p;
}

// Pieces end at the distances in ends, rising: moves index on (never back) to the piece that
// holds distance p and gives how far into it p lies, as a fraction
float fractionWithin(const float* ends, size_t& index, float p) {
    while (p > ends[index]) ++index;
    // With ends 10 and 30, p = 15 moves index to 1 and gives (15 - 10) / 20 = 0.25. p must not
    // exceed the last end, as nothing else stops the loop above.
    const float start = index == 0 ? 0 : ends[index - 1];
    return (p - start) / (ends[index] - start);
}

// Forward differences of a cubic, to sum the lengths of its pieces at equal parameter steps
struct Stepper {
    // The step to the next position, the change of that step, and the change of that change, which
    // is constant for a cubic.
    float dfx, dfy, ddfx, ddfy, dddfx, dddfy;

    // w is eight floats: start, two handles, end. Once built, dfx and dfy already span the first
    // piece. For x = 0, 1, 2, 3 and 4 steps the higher differences are 0 and dfx is 0.75, so four
    // pieces add up to 3.
    Stepper(const float* w, float steps) {
        const float s1 = 1 / steps, s2 = s1 * s1, s3 = s2 * s1;
        float tmpx = (w[0] - w[2] * 2 + w[4]) * 3 * s2;
        float tmpy = (w[1] - w[3] * 2 + w[5]) * 3 * s2;
        dddfx = ((w[2] - w[4]) * 3 - w[0] + w[6]) * 6 * s3;
        dddfy = ((w[3] - w[5]) * 3 - w[1] + w[7]) * 6 * s3;
        ddfx = tmpx * 2 + dddfx;
        ddfy = tmpy * 2 + dddfy;
        dfx = (w[2] - w[0]) * 3 * s1 + tmpx + dddfx / 6;
        dfy = (w[3] - w[1]) * 3 * s1 + tmpy + dddfy / 6;
    }
    // The straight line across the current piece, so a sum of these slightly undercuts a bent
    // curve.
    float length() const { return std::sqrt(dfx * dfx + dfy * dfy); }
    // The first difference must take the old second difference, before that one grows.
    void step() {
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
    }
};

}  // namespace

// Only the live values go back; the links to bones and target stay.
void PathConstraint::setToSetupPose() {
    position = data->position;
    spacing = data->spacing;
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
}

void PathConstraint::apply() {
    const Attachment* attachment = target->attachment;
    if (!attachment || attachment->getType() != AttachmentType::Path) return;
    // With neither mix above zero the bones keep their pose, and no path is measured.
    const bool translate = translateMix > 0, rotate = rotateMix > 0;
    if (!translate && !rotate) return;

    using Mode = PathConstraintData::RotateMode;
    const bool percentSpacing = data->spacingMode == PathConstraintData::SpacingMode::Percent;
    const bool tangents = data->rotateMode == Mode::Tangent;
    const bool scale = data->rotateMode == Mode::ChainScale;
    const size_t boneCount = bones.size();
    // Chains also need where the last bone's tip goes
    const size_t spaceCount = tangents ? boneCount : boneCount + 1;
    // Entry 0 stays zero in every branch below, so the first bone sits at position itself.
    spaces_.assign(spaceCount, 0);
    if (scale) lengths_.assign(boneCount, 0);
    if (scale || !percentSpacing) {
        const bool lengthSpacing = data->spacingMode == PathConstraintData::SpacingMode::Length;
        for (size_t i = 0; i + 1 < spaceCount; ++i) {
            const Bone& bone = *bones[i];
            const float setupLength = bone.data->length;
            // A bone without length would divide by zero below. It adds no space, so the next
            // point falls on the same spot.
            if (setupLength < kEpsilon) {
                if (scale) lengths_[i] = 0;
                spaces_[i + 1] = 0;
                continue;
            }
            // The bone's x axis in the world, scale included, gives its present length.
            float x = setupLength * bone.a, y = setupLength * bone.c;
            float length = std::sqrt(x * x + y * y);
            if (scale) lengths_[i] = length;
            if (percentSpacing) {
                // Still a fraction of the path; computePositions multiplies it by the path's
                // length.
                spaces_[i + 1] = spacing;
            } else {
                // Spacing grows with the bone's world scale: setup length 50, spacing 10 and world
                // length 100 give 60 * 100 / 50 = 120 in length mode, or 10 * 100 / 50 = 20 when
                // only the spacing counts.
                spaces_[i + 1] =
                    (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
            }
        }
    } else {
        for (size_t i = 1; i < spaceCount; ++i) spaces_[i] = spacing;
    }

    const std::vector<float>& positions = computePositions(
        static_cast<const PathAttachment&>(*attachment), spaceCount, tangents,
        data->positionMode == PathConstraintData::PositionMode::Percent, percentSpacing);
    float boneX = positions[0], boneY = positions[1];
    float offsetRotation = data->offsetRotation;
    bool tip;
    // Only chain mode with an offset of exactly 0 joins each bone to the tip of the one before;
    // any offset starts bones on the path's own points.
    if (offsetRotation == 0) {
        tip = data->rotateMode == Mode::Chain;
    } else {
        tip = false;
        const Bone& p = *target->bone;
        // Degrees become radians, and the sign flips when the target's bone is mirrored
        // (determinant not positive), so the offset turns along with the mirrored path.
        offsetRotation *= p.a * p.d - p.b * p.c > 0 ? kPi / 180 : -kPi / 180;
    }
    // p starts at the second entry: positions[p] is the point after bone i, positions[p - 1] the
    // direction at the bone's own point, and positions[p + 2] the direction at the next.
    for (size_t i = 0, p = 3; i < boneCount; ++i, p += 3) {
        Bone& bone = *bones[i];
        bone.worldX += (boneX - bone.worldX) * translateMix;
        bone.worldY += (boneY - bone.worldY) * translateMix;
        const float x = positions[p], y = positions[p + 1], dx = x - boneX, dy = y - boneY;
        if (scale) {
            float length = lengths_[i];
            if (length >= kEpsilon) {
                // Stretches the x axis to reach the next point, by the share rotateMix asks:
                // points 60 apart, length 50 and mix 0.5 give (1.2 - 1) * 0.5 + 1 = 1.1.
                float s = (std::sqrt(dx * dx + dy * dy) / length - 1) * rotateMix + 1;
                bone.a *= s;
                bone.c *= s;
            }
        }
        // The next bone starts from this path point unless the tip case below shifts it.
        boneX = x;
        boneY = y;
        if (rotate) {
            // Copies, because the matrix is rewritten one entry at a time below. The direction
            // comes from the curve when the two points coincide, as atan2 of a zero step says
            // nothing.
            float a = bone.a, b = bone.b, c = bone.c, d = bone.d, r;
            if (tangents)
                r = positions[p - 1];
            else if (spaces_[i + 1] < kEpsilon)
                r = positions[p + 2];
            else
                r = std::atan2(dy, dx);
            // From here on r is the turn still needed from the bone's current angle, not a
            // direction.
            r -= std::atan2(c, a);
            if (tip) {
                // A chain's next bone starts where this one's tip ends up
                float cs = std::cos(r), sn = std::sin(r);
                float length = bone.data->length;
                // boneX already holds the path point. At rotateMix 1 this replaces it with the
                // turned bone's real tip, at 0 it leaves it, and in between it blends.
                boneX += (length * (cs * a - sn * c) - dx) * rotateMix;
                boneY += (length * (sn * a + cs * c) - dy) * rotateMix;
            } else {
                r += offsetRotation;
            }
            // The wrap has to come before the mix: half of 350 degrees is a different turn from
            // half of -10.
            r = wrapRadians(r) * rotateMix;
            float cs = std::cos(r), sn = std::sin(r);
            bone.a = cs * a - sn * c;
            bone.b = cs * b - sn * d;
            bone.c = sn * a + cs * c;
            bone.d = sn * b + cs * d;
        }
        // The world matrix was edited directly, so the applied local values no longer describe it.
        bone.appliedValid = false;
    }
}

const std::vector<float>& PathConstraint::computePositions(const PathAttachment& path,
                                                           size_t spaceCount, bool tangents,
                                                           bool percentPosition,
                                                           bool percentSpacing) {
    const Slot& slot = *target;
    float start = position;
    // The two spare floats serve apply in tangent mode, which reads an x and y after the last bone
    // although no point was placed there.
    positions_.assign(spaceCount * 3 + 2, 0);
    float* out = positions_.data();
    const bool closed = path.closed;
    // Two floats per vertex, three vertices per point
    size_t verticesLength = path.getVertexCount() * 2;
    // Six floats per point make this the number of points for now; each branch below adjusts it to
    // what it needs.
    size_t curveCount = verticesLength / 6;
    // Values at the top of size_t that no real curve index reaches. prevCurve tells which vertices
    // or measurements are loaded, so bones on the same curve share them.
    constexpr size_t kNone = size_t(-1), kBefore = size_t(-2), kAfter = size_t(-3);
    size_t prevCurve = kNone;

    if (!path.constantSpeed) {
        // Bones spread by each curve's parameter, curves sized by the setup lengths
        const std::vector<float>& lengths = path.lengths;
        // Here this becomes the index of the last curve: four points give 3 when closed and 2 when
        // open. lengths at that index is the whole path.
        curveCount -= closed ? 1 : 2;
        const float pathLength = lengths[curveCount];
        if (percentPosition) start *= pathLength;
        if (percentSpacing)
            for (size_t i = 1; i < spaceCount; ++i) spaces_[i] *= pathLength;
        world_.assign(8, 0);
        float* w = world_.data();
        size_t curve = 0;
        for (size_t i = 0, o = 0; i < spaceCount; ++i, o += 3) {
            const float space = spaces_[i];
            start += space;
            float p = start;
            if (closed) {
                p = aroundClosedPath(p, pathLength);
                // Going round may bring p back before the previous bone, so the search restarts
                // from the first curve.
                curve = 0;
            } else if (p < 0) {
                if (prevCurve != kBefore) {
                    prevCurve = kBefore;
                    // Vertex 0 is the first point's handle in, so 1 and 2 are the point and its
                    // handle out.
                    path.computeWorldVertices(slot, 1, 2, w);
                }
                placeBefore(p, w, out + o);
                continue;
            } else if (p > pathLength) {
                if (prevCurve != kAfter) {
                    prevCurve = kAfter;
                    // The last point's handle in and the point: vertices 9 and 10 of 12.
                    path.computeWorldVertices(slot, verticesLength / 2 - 3, 2, w);
                }
                placeAfter(p - pathLength, w, out + o);
                continue;
            }
            p = fractionWithin(lengths.data(), curve, p);
            if (curve != prevCurve) {
                prevCurve = curve;
                if (closed && curve == curveCount) {
                    // The closing curve wraps: the last point and its handle out, then vertices 0
                    // and 1, the first point's handle in and the point.
                    path.computeWorldVertices(slot, verticesLength / 2 - 2, 2, w);
                    path.computeWorldVertices(slot, 0, 2, w + 4);
                } else {
                    // A curve takes four vertices and shares its end point with the next: curve 1
                    // reads vertices 4 to 7.
                    path.computeWorldVertices(slot, curve * 3 + 1, 4, w);
                }
            }
            // A bone on the same spot as the one before needs the direction too, since apply
            // cannot take it from the step between them.
            placeOnCurve(p, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], out + o,
                         tangents || (i > 0 && space < kEpsilon));
        }
        return positions_;
    }

    // Constant speed: the curves of the current pose, measured
    if (closed) {
        // Rotates the list to begin at the first point and repeats that point at the end, so each
        // curve starts 6 floats after the last: 12 vertices become 13, or 4 * 3 + 1.
        verticesLength += 2;
        world_.assign(verticesLength, 0);
        path.computeWorldVertices(slot, 1, verticesLength / 2 - 2, world_.data());
        path.computeWorldVertices(slot, 0, 1, world_.data() + verticesLength - 4);
        world_[verticesLength - 2] = world_[0];
        world_[verticesLength - 1] = world_[1];
    } else {
        // The outer handles belong to no curve and are left out: 12 vertices become 10, for 3
        // curves.
        --curveCount;
        verticesLength -= 4;
        world_.assign(verticesLength, 0);
        path.computeWorldVertices(slot, 1, verticesLength / 2, world_.data());
    }
    const float* w = world_.data();
    curves_.assign(curveCount, 0);
    float pathLength = 0;
    for (size_t i = 0, k = 0; i < curveCount; ++i, k += 6) {
        // Four pieces are enough to size the curves against each other
        Stepper stepper(w + k, 4);
        pathLength += stepper.length();
        stepper.step();
        pathLength += stepper.length();
        // The second difference is not advanced here, so the last step below adds dddfx as well to
        // catch up.
        stepper.dfx += stepper.ddfx;
        stepper.dfy += stepper.ddfy;
        pathLength += stepper.length();
        stepper.dfx += stepper.ddfx + stepper.dddfx;
        stepper.dfy += stepper.ddfy + stepper.dddfy;
        pathLength += stepper.length();
        curves_[i] = pathLength;
    }
    // A plain position is a distance in the setup pose and follows the path as it stretches: 50 on
    // a path of 200 that now measures 300 becomes 75.
    if (percentPosition)
        start *= pathLength;
    else
        start *= pathLength / path.lengths[curveCount - 1];
    if (percentSpacing)
        for (size_t i = 1; i < spaceCount; ++i) spaces_[i] *= pathLength;

    float curveLength = 0;
    size_t curve = 0, segment = 0;
    for (size_t i = 0, o = 0; i < spaceCount; ++i, o += 3) {
        const float space = spaces_[i];
        start += space;
        float p = start;
        if (closed) {
            p = aroundClosedPath(p, pathLength);
            curve = 0;
        } else if (p < 0) {
            placeBefore(p, w, out + o);
            continue;
        } else if (p > pathLength) {
            // The open list ends with the last handle in and the last point, so these four floats
            // need no reload.
            placeAfter(p - pathLength, w + verticesLength - 4, out + o);
            continue;
        }
        // p is now a fraction of its curve, not a distance.
        p = fractionWithin(curves_.data(), curve, p);
        const float* c = w + curve * 6;
        if (curve != prevCurve) {
            // Ten pieces of this curve, to turn distance into parameter
            prevCurve = curve;
            Stepper stepper(c, 10);
            curveLength = stepper.length();
            segments_[0] = curveLength;
            for (int k = 1; k < 8; ++k) {
                stepper.step();
                curveLength += stepper.length();
                segments_[k] = curveLength;
            }
            stepper.dfx += stepper.ddfx;
            stepper.dfy += stepper.ddfy;
            curveLength += stepper.length();
            segments_[8] = curveLength;
            // As in the four-piece sum, the skipped advance of the second difference is made up
            // here.
            stepper.dfx += stepper.ddfx + stepper.dddfx;
            stepper.dfy += stepper.ddfy + stepper.dddfy;
            curveLength += stepper.length();
            segments_[9] = curveLength;
            segment = 0;
        }
        // The fraction is scaled by the finer ten-piece length, which keeps p within the last
        // entry of segments_ even though the four-piece sum differs.
        p *= curveLength;
        const float within = fractionWithin(segments_, segment, p);
        // Whole pieces plus the part within one: segment 3 and 0.5 give 3.5, or parameter 0.35
        // after the scaling by a tenth.
        p = float(segment) + within;
        placeOnCurve(p * 0.1f, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], out + o,
                     tangents || (i > 0 && space < kEpsilon));
    }
    return positions_;
}

}  // namespace engine

/*
 * Cuts drawn triangles by a polygon. clipStart takes the polygon's world points, turns them
 * counter-clockwise and splits them into triangles held in parts_; clipTriangles then cuts each
 * drawn triangle by each part and leaves the pieces in vertices_, uvs_ and triangles_, which the
 * next call replaces. polygon_ is working space for both steps, so the outline is overwritten by
 * the first cut and only parts_ lasts until clipEnd.
 */
#include "engine/skeleton/SkeletonClipping.h"

#include <cmath>
#include <cstddef>

#include "engine/skeleton/ClippingAttachment.h"
#include "engine/skeleton/Slot.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

namespace {

// Twice the signed area of a, b, c, positive when c lies left of the line from a to b: (0,0),
// (1,0), (0,1) gives 1.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Ear clipping: repeatedly cuts off a convex corner that holds no other vertex. Points come
// counter-clockwise; a polygon that is not simple ends in a fan of what is left
void triangulate(const std::vector<float>& points, std::vector<float>& out) {
    std::vector<size_t> left;
    for (size_t i = 0; i < points.size() / 2; ++i) left.push_back(i);
    auto x = [&](size_t i) { return points[2 * i]; };
    auto y = [&](size_t i) { return points[2 * i + 1]; };
    auto emit = [&](size_t a, size_t b, size_t c) {
        for (size_t i : {a, b, c}) {
            out.push_back(x(i));
            out.push_back(y(i));
        }
    };
    while (left.size() > 3) {
        bool cut = false;
        for (size_t k = 0; k < left.size() && !cut; ++k) {
            size_t a = left[(k + left.size() - 1) % left.size()], b = left[k],
                   c = left[(k + 1) % left.size()];
            // With counter-clockwise points, zero or less means the corner is straight or turns
            // inward, so it cannot be cut off.
            if (cross(x(a), y(a), x(b), y(b), x(c), y(c)) <= 0) continue;
            bool empty = true;
            for (size_t other : left) {
                if (other == a || other == b || other == c) continue;
                // Zero counts as inside, so a vertex lying exactly on the corner's edge also
                // blocks the cut.
                if (cross(x(a), y(a), x(b), y(b), x(other), y(other)) >= 0 &&
                    cross(x(b), y(b), x(c), y(c), x(other), y(other)) >= 0 &&
                    cross(x(c), y(c), x(a), y(a), x(other), y(other)) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            emit(a, b, c);
            left.erase(left.begin() + std::ptrdiff_t(k));
            cut = true;
        }
        // A full round without a cut leaves the list unchanged, so another round would end the
        // same way and the loop would never finish.
        if (!cut) break;
    }
    // After a complete run three vertices remain and this emits the last triangle.
    for (size_t k = 1; k + 1 < left.size(); ++k) emit(left[0], left[k], left[k + 1]);
}

}  // namespace

void SkeletonClipping::clipStart(const Slot& slot, const ClippingAttachment& clip) {
    if (clipping_) return;
    const size_t count = clip.getVertexCount();
    // Returns before clipping_ is set, so a clip with too few points does not block a later one.
    if (count < 3) return;
    clipping_ = true;
    endSlot_ = clip.endSlot;
    polygon_.resize(count * 2);
    clip.computeWorldVertices(slot, polygon_.data());
    // The shoelace sum gives twice the signed area. A negative sum means clockwise points, which
    // are reversed below because both the ear test and the edge test take the left side as inside.
    float area = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t j = (i + 1) % count;
        area += polygon_[2 * i] * polygon_[2 * j + 1] - polygon_[2 * j] * polygon_[2 * i + 1];
    }
    if (area < 0) {
        for (size_t i = 0; i < count / 2; ++i) {
            std::swap(polygon_[2 * i], polygon_[2 * (count - 1 - i)]);
            std::swap(polygon_[2 * i + 1], polygon_[2 * (count - 1 - i) + 1]);
        }
    }
    parts_.clear();
    triangulate(polygon_, parts_);
}

// An end slot of -1 equals no index counted from zero, so such a clip runs until clipEnd is called
// without a slot.
void SkeletonClipping::clipEnd(const Slot& slot) {
    if (clipping_ && endSlot_ == slot.data->index) clipEnd();
}

void SkeletonClipping::clipEnd() {
    clipping_ = false;
    endSlot_ = -1;
    parts_.clear();
}

void SkeletonClipping::clipTriangles(const float* vertices, const float* uvs, const int* triangles,
                                     size_t indexCount) {
    vertices_.clear();
    uvs_.clear();
    triangles_.clear();
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        const int corner[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        const float x0 = vertices[2 * corner[0]], y0 = vertices[2 * corner[0] + 1];
        const float x1 = vertices[2 * corner[1]], y1 = vertices[2 * corner[1] + 1];
        const float x2 = vertices[2 * corner[2]], y2 = vertices[2 * corner[2] + 1];
        const float det = cross(x0, y0, x1, y1, x2, y2);
        for (size_t p = 0; p < parts_.size(); p += 6) {
            // Sutherland-Hodgman against the three edges of one convex part
            polygon_.assign({x0, y0, x1, y1, x2, y2});
            for (size_t e = 0; e < 3 && !polygon_.empty(); ++e) {
                const float ex = parts_[p + 2 * e], ey = parts_[p + 2 * e + 1];
                const float fx = parts_[p + (2 * e + 2) % 6], fy = parts_[p + (2 * e + 3) % 6];
                scratch_.clear();
                const size_t n = polygon_.size() / 2;
                for (size_t i = 0; i < n; ++i) {
                    const float px = polygon_[2 * i], py = polygon_[2 * i + 1];
                    const float qx = polygon_[2 * ((i + 1) % n)],
                                qy = polygon_[2 * ((i + 1) % n) + 1];
                    // Zero or more means the point is on the inner side of the part's edge or on
                    // it.
                    const float sp = cross(ex, ey, fx, fy, px, py);
                    const float sq = cross(ex, ey, fx, fy, qx, qy);
                    if (sp >= 0) {
                        scratch_.push_back(px);
                        scratch_.push_back(py);
                    }
                    if ((sp >= 0) != (sq >= 0)) {
                        // The signs differ here, so the divisor cannot be zero. With sp 3 and sq
                        // -1, s is 0.75 and the new point lies three quarters of the way from p to
                        // q.
                        const float s = sp / (sp - sq);
                        scratch_.push_back(px + (qx - px) * s);
                        scratch_.push_back(py + (qy - py) * s);
                    }
                }
                polygon_.swap(scratch_);
            }
            const size_t n = polygon_.size() / 2;
            if (n < 3) continue;
            // Each piece adds its own vertices, even where two parts meet, so its indices start at
            // the current vertex count.
            const int first = int(vertices_.size() / 2);
            for (size_t i = 0; i < n; ++i) {
                const float px = polygon_[2 * i], py = polygon_[2 * i + 1];
                vertices_.push_back(px);
                vertices_.push_back(py);
                if (!uvs) continue;
                // Barycentric weights of the point in the drawn triangle carry its uvs
                float w1 = 0, w2 = 0;
                if (det != 0) {
                    // A drawn triangle without area keeps both weights at zero, so its points take
                    // the first corner's uvs instead of dividing by zero.
                    w1 = cross(x0, y0, px, py, x2, y2) / det;
                    w2 = cross(x0, y0, x1, y1, px, py) / det;
                }
                const float w0 = 1 - w1 - w2;
                for (int axis = 0; axis < 2; ++axis)
                    uvs_.push_back(uvs[2 * corner[0] + axis] * w0 + uvs[2 * corner[1] + axis] * w1 +
                                   uvs[2 * corner[2] + axis] * w2);
            }
            // Clipping keeps the drawn triangle's winding, and so does a fan
            for (size_t i = 1; i + 1 < n; ++i)
                triangles_.insert(triangles_.end(), {first, first + int(i), first + int(i) + 1});
        }
    }
}

}  // namespace engine

#include "engine/skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One coordinate of the cubic from 0 to 1 with inner control values p1 and p2
float cubic(float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

float cubicSlope(float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    if (!std::isfinite(cx1) || !std::isfinite(cy1) || !std::isfinite(cx2) || !std::isfinite(cy2))
        return linear();
    return {Type::Bezier, std::clamp(cx1, 0.0f, 1.0f), cy1, std::clamp(cx2, 0.0f, 1.0f), cy2};
}

float Curve::apply(float fraction) const {
    switch (type) {
        case Type::Linear:
            return fraction;
        case Type::Stepped:
            return fraction >= 1 ? 1.0f : 0.0f;
        case Type::Bezier:
            break;
    }
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    // x(t) rises monotonically on 0..1: Newton's steps find t in a few tries for the usual
    // curves; halving the interval settles the flat ones, 24 halvings being finer than a float
    float t = fraction;
    for (int i = 0; i < 6; ++i) {
        float error = cubic(cx1, cx2, t) - fraction;
        if (std::fabs(error) < 1e-6f) return cubic(cy1, cy2, t);
        float slope = cubicSlope(cx1, cx2, t);
        if (slope < 1e-3f) break;
        t = std::clamp(t - error / slope, 0.0f, 1.0f);
    }
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) / 2;
        if (cubic(cx1, cx2, mid) < fraction)
            lo = mid;
        else
            hi = mid;
    }
    return cubic(cy1, cy2, (lo + hi) / 2);
}

}  // namespace engine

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

}  // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    if (!std::isfinite(cx1) || !std::isfinite(cy1) || !std::isfinite(cx2) || !std::isfinite(cy2))
        return linear();
    // Spine 3.8 never solves the cubic: it keeps nine points of it and draws straight lines
    // between them, (0, 0) and (1, 1). Poses match the editor's only when we do the same
    Curve curve{Type::Bezier};
    for (size_t i = 0; i < 9; ++i) {
        float t = float(i + 1) / 10;
        curve.samples[2 * i] = cubic(cx1, cx2, t);
        curve.samples[2 * i + 1] = cubic(cy1, cy2, t);
    }
    return curve;
}

float Curve::apply(float fraction) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear:
            return fraction;
        case Type::Stepped:
            // A stepped key holds its value until the next key takes over
            return 0;
        case Type::Bezier:
            break;
    }
    // The first sample at or past the fraction; out-of-range control points can make x go
    // back and forth, and then the first crossing counts, as in the editor
    float prevX = 0, prevY = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        float x = samples[i], y = samples[i + 1];
        if (x >= fraction) {
            if (x <= prevX) return prevY;
            return prevY + (y - prevY) * (fraction - prevX) / (x - prevX);
        }
        prevX = x;
        prevY = y;
    }
    if (prevX >= 1) return 1;
    return prevY + (1 - prevY) * (fraction - prevX) / (1 - prevX);
}

}  // namespace engine

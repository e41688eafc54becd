#pragma once

#include <cmath>

#include "engine/base/Math.h"

namespace engine {

inline float radiansToDegrees(float r) {
    return r * 180.0f / kPi;
}

// The same turn within -180 (included) and 180 degrees, so a change of angle goes the short
// way round
inline float wrapDegrees(float degrees) {
    return degrees - 360 * std::floor((degrees + 180) / 360);
}

// One whole turn off when beyond -180..180, as a constraint's change of angle is kept
inline float wrapTurn(float degrees) {
    if (degrees > 180) return degrees - 360;
    if (degrees < -180) return degrees + 360;
    return degrees;
}

// The same turn within -pi..pi
inline float wrapRadians(float r) {
    if (r > kPi) return r - 2 * kPi;
    if (r < -kPi) return r + 2 * kPi;
    return r;
}

}  // namespace engine

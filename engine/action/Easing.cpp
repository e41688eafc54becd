/*
 * Computes easing curves in double from a float progress and sends each result through clampEnds,
 * which pins the two ends and rounds to float. The in-out curves treat each half as a run of its
 * own at double speed and half height. No state is kept between calls, so the functions can be
 * used in any order.
 */
#include "engine/action/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
// The in-out back curve overshoots as far in each half as the others do over the whole
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;

// Computed in double so the curves meet their ends exactly once rounded to float
float clampEnds(float time, double value) {
    // The comparisons are exact: progress outside 0..1 still follows the curve.
    if (time == 0) return 0;
    if (time == 1) return 1;
    return static_cast<float>(value);
}

double bounceTime(double t) {
    // Four equally curved parabolas meet at height 1. The first reaches 7.5625 / 2.75² = 1 at t =
    // 1/2.75; the second dips to 0.75 midway and climbs back to 0.25 + 0.75 = 1. Changing one
    // constant alone makes the curve jump.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// The growing sine of the elastic curves, t running from -1 up to 0; mirrored for the out half
double elasticWave(double t, double period) {
    // The quarter-period shift makes the wave exactly -1 at t = 0, which is why the callers
    // subtract it on the way in and add it to 1 on the way out. The period is a divisor and must
    // not be 0.
    double shift = period / 4;
    return std::pow(2.0, 10 * t) * std::sin((t - shift) * 2 * kPi / period);
}

}  // namespace

float easeIn(float time, float rate) {
    return clampEnds(time, std::pow(double(time), rate));
}

float easeOut(float time, float rate) {
    // The inverse of easeIn, not its mirror: rate 2 at time 0.25 gives the square root, 0.5, where
    // a mirror would give 0.4375.
    return clampEnds(time, std::pow(double(time), 1.0 / rate));
}

float easeInOut(float time, float rate) {
    double t = time * 2.0;
    if (t < 1) return clampEnds(time, 0.5 * std::pow(t, rate));
    // At time 0.75 with rate 2, t is 1.5 and the result 1 - 0.5 × 0.25 = 0.875, matching 0.125 at
    // time 0.25.
    return clampEnds(time, 1 - 0.5 * std::pow(2 - t, rate));
}

float sineEaseIn(float time) {
    return clampEnds(time, 1 - std::cos(time * kPi / 2));
}

float sineEaseOut(float time) {
    return clampEnds(time, std::sin(time * kPi / 2));
}

float sineEaseInOut(float time) {
    return clampEnds(time, -0.5 * (std::cos(kPi * time) - 1));
}

float backEaseIn(float time) {
    double t = time;
    return clampEnds(time, t * t * ((kBackOvershoot + 1) * t - kBackOvershoot));
}

float backEaseOut(float time) {
    double t = time - 1.0;
    return clampEnds(time, t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1);
}

float backEaseInOut(float time) {
    constexpr double o = kBackInOutOvershoot;
    double t = time * 2.0;
    if (t < 1) return clampEnds(time, t * t * ((o + 1) * t - o) / 2);
    t -= 2;
    return clampEnds(time, t * t * ((o + 1) * t + o) / 2 + 1);
}

float bounceEaseIn(float time) {
    return clampEnds(time, 1 - bounceTime(1.0 - time));
}

float bounceEaseOut(float time) {
    return clampEnds(time, bounceTime(time));
}

float bounceEaseInOut(float time) {
    double t = time * 2.0;
    if (t < 1) return clampEnds(time, (1 - bounceTime(1 - t)) * 0.5);
    return clampEnds(time, bounceTime(t - 1) * 0.5 + 0.5);
}

float elasticEaseIn(float time, float period) {
    return clampEnds(time, -elasticWave(time - 1.0, period));
}

float elasticEaseOut(float time, float period) {
    return clampEnds(time, 1 + elasticWave(-double(time), period));
}

float elasticEaseInOut(float time, float period) {
    // Both halves give 0.5 at t = 0, so they join without a jump.
    double t = time * 2.0 - 1;
    if (t < 0) return clampEnds(time, -0.5 * elasticWave(t, period));
    return clampEnds(time, 1 + 0.5 * elasticWave(-t, period));
}

}  // namespace engine::easing

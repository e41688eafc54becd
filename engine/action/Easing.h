#pragma once

namespace engine::easing {

// Robert Penner's easing curves. Each maps progress 0..1 to eased progress, returning exactly 0
// and 1 at the ends; back and elastic curves leave that range in between

// Polynomial curves with the given rate (2 is quadratic)
float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);

float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);

// Overshoots by the classic 1.70158 (back-in dips below 0 first)
float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);

float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);

// Oscillations with the given period, in units of the whole duration
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);

}  // namespace engine::easing

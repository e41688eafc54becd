/*
 * Keeps the clock of an action: advance() adds to the elapsed time and passes the resulting
 * progress to update(), which subclasses override. Starting resets the clock, so an action can run
 * again; stop() clears only the current target.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void FiniteTimeAction::setDuration(float duration) {
    // NaN fails every comparison, so it needs its own test.
    duration_ = (std::isnan(duration) || duration < 0) ? 0.0f : duration;
}

double FiniteTimeAction::overshoot() const {
    return elapsed_ - duration_;
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const {
    // With a duration of 0 this holds from the start, which keeps progress() from dividing by
    // zero. With a duration of 0.5, an elapsed time of 0.49995 already counts as done and
    // overshoot() is about -0.00005.
    return elapsed_ + kTimeEpsilon >= duration_;
}

float ActionInterval::progress() const {
    if (isDone()) return 1.0f;
    return static_cast<float>(elapsed_ / duration_);
}

void ActionInterval::advance(double dt) {
    // A negative or NaN dt adds 0, so the clock never runs backwards.
    elapsed_ += std::max(0.0, dt);
    update(progress());
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInstant::advance(double dt) {
    elapsed_ += std::max(0.0, dt);
    if (done_) return;
    done_ = true;
    update(1.0f);
}

}  // namespace engine

#pragma once

#include <algorithm>

#include "engine/action/Action.h"

namespace engine {

// The time of the one step a sequence or repeat is running. It starts at what the step before
// left over, which is slightly negative when that step counted as done within kTimeEpsilon of
// its end; the step is then fed nothing until its clock passes zero, so no time is lost or
// made up along a chain
class ChildClock {
public:
    void start(double leftOver) {
        time_ = leftOver;
        fed_ = 0;
    }
    void add(double dt) { time_ += dt; }
    // The time to feed the step now
    double take() {
        double feed = std::max(0.0, time_ - fed_);
        fed_ += feed;
        return feed;
    }
    // Once the step is done: the time left for whatever follows it
    double leftOver(const FiniteTimeAction& step) const { return time_ - fed_ + step.overshoot(); }
    double time() const { return time_; }

private:
    double time_ = 0;
    double fed_ = 0;
};

}  // namespace engine

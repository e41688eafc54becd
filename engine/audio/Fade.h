#pragma once

#include <algorithm>

namespace engine {

// A gain that follows its target frame by frame, crossing the whole range from silence to full in
// a set time, so a sound stopped, paused, resumed or turned down ramps instead of jumping
class Fade {
public:
    Fade() = default;
    Fade(int sampleRate, float seconds)
        : step_(1.0f / std::max(1.0f, float(sampleRate) * seconds)) {}

    // The gain for the next frame, one step nearer the target
    float next(float target) {
        level_ =
            level_ < target ? std::min(target, level_ + step_) : std::max(target, level_ - step_);
        return level_;
    }
    // A sound that starts is heard at once at its level
    void jumpTo(float level) { level_ = level; }
    float level() const { return level_; }

private:
    float step_ = 1;
    float level_ = 0;
};

}  // namespace engine

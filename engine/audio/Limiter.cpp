/*
 * Applies the makeup gain frame by frame, with one gain for all channels of a frame so their
 * balance holds, and carries reduction_ over to the next call.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr float kFullScale = 32767;
}  // namespace

Limiter::Limiter(float makeupGain, float ceiling, int sampleRate, float releaseSeconds)
    : makeup_(makeupGain),
      ceiling_(ceiling * kFullScale),
      releaseKeep_(std::exp(-1.0f / (float(std::max(sampleRate, 1)) * releaseSeconds))) {}

void Limiter::process(int16_t* samples, size_t frames, int channels) {
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * size_t(channels);
        int peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(int(frame[c])));
        const float loud = float(peak) * makeup_;
        // With makeup 2 and ceiling 29163, a peak of 20000 is 40000 loud, so the gain is scaled by
        // about 0.73.
        const float allowed = loud > ceiling_ ? ceiling_ / loud : 1.0f;
        // The distance to 1 shrinks by releaseKeep_ each frame: from 0.5 with 0.9 kept, the next
        // value is 0.55.
        const float released = 1.0f - (1.0f - reduction_) * releaseKeep_;
        reduction_ = std::min(allowed, released);
        const float gain = makeup_ * reduction_;
        for (int c = 0; c < channels; ++c)
            frame[c] =
                int16_t(std::lround(std::clamp(float(frame[c]) * gain, -ceiling_, ceiling_)));
    }
}

}  // namespace engine

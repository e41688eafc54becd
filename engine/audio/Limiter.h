#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The last step of the mix. Effects and music are mixed with headroom, so that several loud
// sounds at once do not pass full scale; this brings the level back up by that headroom and,
// wherever that would pass the ceiling, turns the gain down at once and lets it back up slowly
class Limiter {
public:
    // makeupGain undoes the headroom; ceiling is a fraction of full scale
    Limiter(float makeupGain, float ceiling, int sampleRate, float releaseSeconds);

    // Interleaved signed 16-bit frames, in place
    void process(int16_t* samples, size_t frames, int channels);
    // The reduction now applied on top of the makeup, 1 for none
    float reduction() const { return reduction_; }

private:
    float makeup_;
    float ceiling_;
    // How much of the way back to no reduction is left after each frame
    float releaseKeep_;
    float reduction_ = 1;
};

}  // namespace engine

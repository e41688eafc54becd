#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Limiter.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr float kFullScale = 32767;

// Stereo frames of a sine at the level, a fraction of full scale
std::vector<int16_t> sine(float level, int frames, float hertz = 440) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const auto v = int16_t(
            std::lround(level * kFullScale * std::sin(6.2831853f * hertz * float(i) / kRate)));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

int peakOf(const std::vector<int16_t>& samples, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

// Mixed at half volume, a quiet sound comes out as loud as it was made
TEST(LimiterTest, AQuietMixIsBroughtBackUpByTheHeadroom) {
    Limiter limiter(2, 0.89f, kRate, 0.15f);
    std::vector<int16_t> mix = sine(0.2f, 4410);
    limiter.process(mix.data(), mix.size() / 2, 2);
    EXPECT_NEAR(peakOf(mix), 0.4f * kFullScale, 2);
    EXPECT_FLOAT_EQ(limiter.reduction(), 1);
}

// Two sounds at full scale together: never past the ceiling, and once they are over the gain
// comes back within a second
TEST(LimiterTest, LoudPeaksAreHeldUnderTheCeilingAndTheGainComesBack) {
    Limiter limiter(2, 0.89f, kRate, 0.15f);
    std::vector<int16_t> loud = sine(0.9f, kRate / 2);
    limiter.process(loud.data(), loud.size() / 2, 2);
    EXPECT_LE(peakOf(loud), int(0.89f * kFullScale) + 1);
    EXPECT_GT(peakOf(loud), int(0.8f * kFullScale));
    EXPECT_LT(limiter.reduction(), 0.6f);

    std::vector<int16_t> quiet = sine(0.1f, kRate);
    limiter.process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_NEAR(peakOf(quiet, quiet.size() / 2), 0.2f * kFullScale, 0.01f * kFullScale);
}

}  // namespace

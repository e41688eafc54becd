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

// Samples of the second half within 1% of the ceiling: a limiter touches it only at the crest
// of each cycle, a clipper holds it for two thirds of every cycle of this sine
double shareAtTheCeiling(const std::vector<int16_t>& samples, float ceiling) {
    size_t at = 0, counted = 0;
    for (size_t i = samples.size() / 2; i < samples.size(); ++i, ++counted)
        at += std::abs(int(samples[i])) >= 0.99f * ceiling * kFullScale;
    return double(at) / double(counted);
}

// A loud sound on one side only is turned down as a whole, whichever side it is on, and the
// silent side stays silent
TEST(LimiterTest, ALoudSoundOnEitherSideIsTurnedDownNotClipped) {
    for (int loudSide : {0, 1}) {
        SCOPED_TRACE(loudSide ? "right" : "left");
        Limiter limiter(2, 0.89f, kRate, 0.15f);
        std::vector<int16_t> mix = sine(0.9f, kRate / 2);
        for (size_t i = size_t(1 - loudSide); i < mix.size(); i += 2) mix[i] = 0;
        limiter.process(mix.data(), mix.size() / 2, 2);

        std::vector<int16_t> loud, silent;
        for (size_t i = 0; i < mix.size(); ++i)
            (i % 2 == size_t(loudSide) ? loud : silent).push_back(mix[i]);
        EXPECT_LE(peakOf(loud), int(0.89f * kFullScale) + 1);
        EXPECT_GT(peakOf(loud), int(0.8f * kFullScale));
        EXPECT_LT(shareAtTheCeiling(loud, 0.89f), 0.15);
        EXPECT_EQ(peakOf(silent), 0);
        // 0.89 of full scale out of 0.9 made up twice
        EXPECT_NEAR(limiter.reduction(), 0.89f / 1.8f, 0.02f);
    }
}

// After a peak the gain comes back along the release: a sound just after it is still held down,
// one release time later 1 - 1/e of the way is back, and a second later all of it
TEST(LimiterTest, TheGainComesBackAlongTheReleaseTime) {
    const float release = 0.15f;
    Limiter limiter(2, 0.89f, kRate, release);
    std::vector<int16_t> loud = sine(0.9f, kRate / 10);
    limiter.process(loud.data(), loud.size() / 2, 2);
    const float held = limiter.reduction();
    ASSERT_LT(held, 0.6f);

    // 10 ms of a quiet sound right after: its made-up level of 0.6 is still turned down by more
    // than a quarter
    std::vector<int16_t> quiet = sine(0.3f, kRate / 100, 1000);
    limiter.process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_LT(peakOf(quiet), 0.75f * 0.6f * kFullScale);

    Limiter fresh(2, 0.89f, kRate, release);
    std::vector<int16_t> peak = {32000, 32000};
    fresh.process(peak.data(), 1, 2);
    const float start = fresh.reduction();
    std::vector<int16_t> silence(size_t(2 * kRate * release), 0);
    fresh.process(silence.data(), silence.size() / 2, 2);
    EXPECT_NEAR(1 - fresh.reduction(), (1 - start) * std::exp(-1.0f), 0.01f);
    std::vector<int16_t> second(2 * kRate, 0);
    fresh.process(second.data(), second.size() / 2, 2);
    EXPECT_NEAR(fresh.reduction(), 1, 0.001f);
}

}  // namespace

/*
 * Produces the engine's random numbers from one shared generator, which starts from an OS seed. A
 * seed is stretched into four state words, and each call then mixes them and returns 32 bits, so
 * the same seed and order of calls repeat the same numbers.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    // k must be 1 to 63, because shifting by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random& Random::instance() {
    static Random r;
    return r;
}

Random::Random() {
    seedFromOs();
}

void Random::seedFromOs() {
    std::random_device device;
    uint64_t value = (uint64_t(device()) << 32) ^ device();
    seed(value);
    // seed() has just set the flag, so it is cleared afterwards: it marks only seeds given by a
    // caller.
    seeded_ = false;
}

void Random::seed(uint64_t value) {
    seed_ = value;
    seeded_ = true;
    uint64_t x = value;
    // Even a seed of 0 fills the state with mixed words; an all-zero state would give zeros for
    // ever.
    for (auto& word : state_) word = splitmix64(x);
}

// xoshiro256**: fast, good quality, reproducible across platforms
Random::result_type Random::operator()() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    // Kept before state_[1] changes below.
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return static_cast<result_type>(result >> 32);
}

}  // namespace engine

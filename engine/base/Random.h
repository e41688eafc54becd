#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// The engine's one source of uniform 32-bit numbers; a UniformRandomBitGenerator for std::shuffle
class Random {
public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }

    static Random& instance();

    // Seeds from the OS; the default at start
    void seedFromOs();
    void seed(uint64_t value);
    bool isSeeded() const { return seeded_; }
    uint64_t lastSeed() const { return seed_; }

    result_type operator()();
    result_type next() { return (*this)(); }
    // u = r * 2^-32, in [0, 1)
    double fraction() { return next() * (1.0 / 4294967296.0); }

private:
    Random();
    uint64_t state_[4] = {};
    uint64_t seed_ = 0;
    bool seeded_ = false;
};

}  // namespace engine

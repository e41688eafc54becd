#pragma once

#include <cstdint>
#include <random>

// The bot's own random choices, apart from the game's generator, so that how the bot plays
// changes the game's draws no more than a child's timing would
class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}

    bool chance(double probability) { return between(0.0, 1.0) < probability; }
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }
    // How many frames a stroke takes, fewest to most
    int frames(int fewest, int most) {
        return std::uniform_int_distribution<int>(fewest, most)(engine_);
    }
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

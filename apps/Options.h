#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line shared by the desktop app and the simulator
struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    bool portrait = false;
    std::optional<double> seconds;
    std::string screenshotsDir;
    bool autoplay = false;
    // The letters the bot plays, 1 (A) to 26 (Z)
    int firstLevel = 1;
    int lastLevel = 26;
    std::optional<double> maxSeconds;
    // Random events the monkey sends
    std::optional<uint64_t> monkeyEvents;
    bool help = false;
};

struct ParseResult {
    Options options;
    // Empty when the arguments are good
    std::string error;
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText(const std::string& program);

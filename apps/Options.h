#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Headless runs draw one frame in this many into the offscreen target, so the sanitizers and
// the monkey see drawing, clipping and text. One in thirty draws every screen and phase twice a
// second of game time and keeps the address-sanitizer monkey in CI within about twice its time
// without drawing; a drawn frame is about 5 ms of Mesa's rasteriser, so one in ten made it three
// times as long and every frame far more (docs/reliability.md has the figures)
constexpr int kHeadlessDrawEvery = 30;
constexpr int kMaxHeadlessDrawEvery = 3600;

// The command line shared by the desktop app and the simulator
struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    bool portrait = false;
    // --window WxH; unset for the usual 1024 x 768 (768 x 1024 with --portrait)
    int windowWidth = 0, windowHeight = 0;
    std::optional<double> seconds;
    std::string screenshotsDir;
    bool autoplay = false;
    // The letters the bot plays, 1 (A) to 26 (Z)
    int firstLevel = 1;
    int lastLevel = 26;
    std::optional<double> maxSeconds;
    // Touches aimed at pieces, letters and the character while the bot plays, counted for what
    // they took
    std::optional<int> aimTouches;
    // Random events the monkey sends
    std::optional<uint64_t> monkeyEvents;
    // How long the game thread worked on each frame, printed at the end
    bool frameReport = false;
    // A headless run held to one frame each 1/60 s of wall time, as on a device
    bool realTime = false;
    // Presses through the window's mouse on what a drawn frame shows of pieces and walking
    // letters, counted for what they took and whether it followed the drag
    bool realPresses = false;
    // --draw-every N: a headless run draws one frame in N (0: only its screenshots)
    int drawEvery = kHeadlessDrawEvery;
    bool help = false;
};

struct ParseResult {
    Options options;
    // Empty when the arguments are good
    std::string error;
};

ParseResult parseOptions(const std::vector<std::string>& args);
// The window the options ask for, in pixels
void windowSizeOf(const Options& options, int& width, int& height);
std::string usageText(const std::string& program);

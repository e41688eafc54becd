#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "apps/Options.h"
#include "apps/PlayDrivers.h"

namespace engine {
class SdlPlatform;
}
class FrameReport;

// What the command line asks of a run once its platform has started: the autoplay bot, the
// screenshots at each scene change, the time limit, the frame report and real-time pacing,
// hooked to the platform's frames. The
// desktop loop and the web page's frames both drive it
class GameSession {
public:
    // The bot, when the options ask for it, comes from the drivers, which must have it
    GameSession(const Options& options, engine::SdlPlatform& platform, const PlayDrivers& drivers);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // After the last frame: the frames a headless run drew, the bot's report and the run's exit
    // code, which is a failure when a screenshot asked for could not be saved
    int finish();

private:
    class ScreenshotNamer;
    const Options& options_;
    engine::SdlPlatform& platform_;
    std::unique_ptr<ScreenshotNamer> namer_;
    std::unique_ptr<RunDriver> bot_;
    std::string sceneShot_;
    uint64_t sceneShotFrame_ = 0;
    std::unique_ptr<FrameReport> frameReport_;
    uint64_t frames_ = 0, framesDrawn_ = 0;
    std::chrono::steady_clock::time_point nextFrame_;
};

// The checks and settings of a run before its platform starts: data and asset folders, the
// seed, analytics timed by the game's clock, the screenshot folder. 0, or the exit code after
// printing why the run cannot go on
int prepareRun(const Options& options, const char* program);

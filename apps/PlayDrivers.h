#pragma once

#include <functional>
#include <memory>
#include <string>

#include "apps/Options.h"
#include "engine/director/sdl/SdlPlatform.h"

namespace engine {
class Scene;
}

// Plays a run in place of a child, hooked to its scene changes and frames
class RunDriver {
public:
    virtual ~RunDriver() = default;
    virtual void sceneChanged(engine::Scene* scene) = 0;
    virtual void frame() = 0;
    virtual bool wantsToQuit() const = 0;
    // After the last frame: prints its report and gives the run's exit code
    virtual int finish() = 0;
};

// The autoplay bot and the monkey, which play the game for tests. The simulator and the page
// always have them; the host's library only when built with ABC_LIBRARY_PLAY_DRIVERS, so the
// library a phone loads carries neither. Without them the options that ask for them are refused
struct PlayDrivers {
    using Screenshot = std::function<void(const std::string& what)>;
    // The bot for --autoplay, --aim-probe and --real-presses, which presses through the
    // platform's window
    std::unique_ptr<RunDriver> (*autoplay)(const Options& options, engine::SdlPlatform& platform,
                                           Screenshot screenshot) = nullptr;
    // The game launched again each time the child quits it, until the monkey has sent every
    // event or something broke; the exit code
    int (*monkey)(const Options& options, const char* program,
                  const engine::SdlPlatform::Options& platform) = nullptr;

    bool present() const { return autoplay && monkey; }
};

// Both drivers, from the library that holds them (play_drivers)
PlayDrivers playDrivers();

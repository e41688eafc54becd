#include "apps/GameRunner.h"

#include <cstdio>
#include <cstdlib>

#include "apps/GameSession.h"
#include "engine/director/Director.h"
#include "engine/director/sdl/SdlPlatform.h"
#include "game/GameApplication.h"

using namespace engine;

namespace {

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The exit code and message for options that cannot run here; 0 when they can
int checkCanRun(const Options& options, const char* program) {
    if (options.headless || hasDisplay()) return 0;
    std::fprintf(stderr,
                 "%s: no display found. To run without a window, use:\n"
                 "  %s --headless --seconds 70 --screenshots shots\n",
                 program, program);
    return 2;
}

// The bot and the monkey are refused with the way to build them in when the drivers lack them
int checkDrivers(const Options& options, const PlayDrivers& drivers, const char* program) {
    if ((!options.autoplay && !options.monkeyEvents) || drivers.present()) return 0;
    std::fprintf(stderr,
                 "%s: this build has no autoplay bot or monkey; configure with "
                 "-DABC_LIBRARY_PLAY_DRIVERS=ON to build them into the library\n",
                 program);
    return 2;
}

}  // namespace

int runGame(const Options& options, const char* program, const PlayDrivers& drivers) {
    if (int code = prepareRun(options, program)) return code;

    SdlPlatform::Options platformOptions;
    platformOptions.headless = options.headless;
    platformOptions.headlessDrawEvery = options.drawEvery;
    int width = 0, height = 0;
    windowSizeOf(options, width, height);
    platformOptions.windowSize = Size(float(width), float(height));
    if (options.monkeyEvents) return drivers.monkey(options, program, platformOptions);
    SdlPlatform platform(platformOptions);

    GameApplication* app = gameApplication();
    if (!app) {
        std::fprintf(stderr, "%s: the game was not initialised\n", program);
        return 1;
    }
    if (!platform.start(*app)) {
        std::fprintf(stderr, "%s: %s\n", program, platform.error().c_str());
        if (!options.headless) std::fprintf(stderr, "%s: try --headless\n", program);
        return 1;
    }

    GameSession session(options, platform, drivers);
    platform.run();
    return session.finish();
}

int runGameFromArguments(const std::vector<std::string>& args, const char* program,
                         const PlayDrivers& drivers) {
    ParseResult parsed = parseOptions(args);
    // Tested before help, so --help beside a wrong option prints the error and gives 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(),
                     usageText(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText(program).c_str());
        return 0;
    }
    if (int code = checkCanRun(parsed.options, program)) return code;
    if (int code = checkDrivers(parsed.options, drivers, program)) return code;
    // parsed outlives this call, which matters because GameSession keeps a reference to the
    // options.
    return runGame(parsed.options, program, drivers);
}

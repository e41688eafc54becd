#include "apps/GameRunner.h"

#include <cstdio>
#include <cstdlib>

#include "apps/GameSession.h"
#include "apps/monkey/Monkey.h"
#include "engine/director/Director.h"
#include "engine/director/sdl/SdlPlatform.h"
#include "game/GameApplication.h"

using namespace engine;

namespace {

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

// The game launched again each time the child quits it (a back key on the menu), until the
// monkey has sent every event or something broke
int runMonkey(const Options& options, const char* program,
              const SdlPlatform::Options& platformOptions) {
    Monkey monkey(Monkey::planFor(options));
    Director* director = Director::getInstance();
    while (!monkey.isDone()) {
        GameApplication* app = gameApplication();
        if (!app) {
            std::fprintf(stderr, "%s: the game was not initialised\n", program);
            return 1;
        }
        SdlPlatform platform(platformOptions);
        monkey.launched();
        director->setSceneChangeCallback([&](Scene* scene) { monkey.sceneChanged(scene); });
        if (!platform.start(*app)) {
            std::fprintf(stderr, "%s: %s\n", program, platform.error().c_str());
            return 1;
        }
        platform.setFrameCallback([&] { monkey.frame(); });
        platform.run();
    }
    director->setSceneChangeCallback(nullptr);
    monkey.report(program);
    return monkey.failed() ? 1 : 0;
}

}  // namespace

int runGame(const Options& options, const char* program) {
    if (int code = prepareRun(options, program)) return code;

    SdlPlatform::Options platformOptions;
    platformOptions.headless = options.headless;
    int width = 0, height = 0;
    windowSizeOf(options, width, height);
    platformOptions.windowSize = Size(float(width), float(height));
    if (options.monkeyEvents) return runMonkey(options, program, platformOptions);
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

    GameSession session(options, platform);
    platform.run();
    return session.finish();
}

int runGameFromArguments(const std::vector<std::string>& args, const char* program) {
    ParseResult parsed = parseOptions(args);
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
    return runGame(parsed.options, program);
}

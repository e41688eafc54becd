#include "apps/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "apps/FrameReport.h"
#include "apps/autoplay/AutoplayBot.h"
#include "apps/autoplay/SceneReading.h"
#include "apps/monkey/Monkey.h"
#include "engine/analytics/AnalyticsRecorder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/sdl/SdlPlatform.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/GameApplication.h"

using namespace engine;

namespace {

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Screenshots sort in the order they were taken
class ScreenshotNamer {
public:
    explicit ScreenshotNamer(std::string dir) : dir_(std::move(dir)) {}
    std::string next(const std::string& what) {
        return dir_ + "/" + formatString("%04d-%s.png", ++count_, what.c_str());
    }

private:
    std::string dir_;
    int count_ = 0;
};

// The exit code and message for options that cannot run here; 0 when they can
int checkCanRun(const Options& options, const char* program) {
    if (options.headless || hasDisplay()) return 0;
    std::fprintf(stderr,
                 "%s: no display found. To run without a window, use:\n"
                 "  %s --headless --seconds 70 --screenshots shots\n",
                 program, program);
    return 2;
}

// Without --max-seconds: the opening screen's minute and the way to the first card and back out,
// then as long as the bot gives each letter before it leaves it
double autoplayTimeLimit(const Options& options) {
    if (options.maxSeconds) return *options.maxSeconds;
    return 120 + AutoplayBot::kLevelBudget * (options.lastLevel - options.firstLevel + 1);
}

// The game launched again each time the child quits it (a back key on the menu), until the
// monkey has sent every event or something broke
int runMonkey(const Options& options, const char* program,
              const SdlPlatform::Options& platformOptions) {
    Monkey::Plan plan;
    plan.events = *options.monkeyEvents;
    plan.seed = Random::instance().lastSeed();
    plan.maxSeconds = options.maxSeconds.value_or(0);
    Monkey monkey(plan);
    Director* director = Director::getInstance();
    AnalyticsRecorder::setClock([director] { return director->getTotalTime(); });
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
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);
    if (!options.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options.assetsDir)) {
            std::fprintf(stderr, "%s: no asset folder at '%s'\n", program,
                         options.assetsDir.c_str());
            return 2;
        }
        FileUtils::getInstance()->setAssetRoot(options.assetsDir);
    }
    if (options.seed) Random::instance().seed(*options.seed);
    if (!options.screenshotsDir.empty() && !FileUtils::createDirectories(options.screenshotsDir)) {
        std::fprintf(stderr, "%s: cannot make the screenshot folder '%s'\n", program,
                     options.screenshotsDir.c_str());
        return 2;
    }

    SdlPlatform::Options platformOptions;
    platformOptions.headless = options.headless;
    int width = 0, height = 0;
    windowSizeOf(options, width, height);
    platformOptions.windowSize = Size(float(width), float(height));
    if (options.monkeyEvents) return runMonkey(options, program, platformOptions);
    SdlPlatform platform(platformOptions);

    Director* director = Director::getInstance();
    AnalyticsRecorder::setClock([director] { return director->getTotalTime(); });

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

    ScreenshotNamer namer(options.screenshotsDir);
    auto screenshot = [&](const std::string& what) {
        if (!options.screenshotsDir.empty()) platform.requestScreenshot(namer.next(what));
    };

    std::unique_ptr<AutoplayBot> bot;
    if (options.autoplay) {
        AutoplayBot::Plan plan;
        plan.firstLevel = options.firstLevel;
        plan.lastLevel = options.lastLevel;
        plan.maxSeconds = autoplayTimeLimit(options);
        plan.aimTouches = options.aimTouches.value_or(0);
        // Its own stream from the same seed, so a seeded run plays the same every time
        plan.seed = Random::instance().lastSeed();
        bot = std::make_unique<AutoplayBot>(plan, screenshot);
    }

    // A scene is pictured a frame after it comes in, once its per-frame layout (the selection's
    // letter strip) has run; a fade's first frame still shows the scene it leaves
    std::string sceneShot;
    uint64_t sceneShotFrame = 0;
    std::unique_ptr<FrameReport> frameReport;
    if (options.frameReport) frameReport = std::make_unique<FrameReport>();
    const auto frameInterval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(SdlPlatform::kHeadlessFrame));
    auto nextFrame = std::chrono::steady_clock::now();
    director->setSceneChangeCallback([&](Scene* scene) {
        if (!dynamic_cast<TransitionScene*>(scene)) {
            sceneShot = "scene-" + screenName(scene);
            sceneShotFrame = director->getTotalFrames();
        }
        if (bot) bot->sceneChanged(scene);
    });
    platform.setFrameCallback([&] {
        if (!sceneShot.empty() && director->getTotalFrames() > sceneShotFrame) {
            screenshot(sceneShot);
            sceneShot.clear();
        }
        if (bot) {
            bot->frame();
            if (bot->wantsToQuit()) director->end();
        }
        if (options.seconds && director->getTotalTime() + 1e-9 >= *options.seconds) {
            screenshot("end");
            director->end();
        }
        if (frameReport) frameReport->frameDone(screenName(director->getRunningScene()));
        if (options.realTime) {
            // A frame that ran late does not make the next ones hurry
            nextFrame = std::max(nextFrame + frameInterval, std::chrono::steady_clock::now());
            std::this_thread::sleep_until(nextFrame);
            if (frameReport) frameReport->startFrame();
        }
    });
    platform.run();
    director->setSceneChangeCallback(nullptr);
    if (frameReport) std::printf("%s", frameReport->summary().c_str());
    if (!bot) return 0;
    bot->finish();
    return bot->exitCode();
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

#include "apps/PlayDrivers.h"

#include <cstdio>

#include "apps/autoplay/AutoplayBot.h"
#include "apps/monkey/Monkey.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "game/GameApplication.h"

using namespace engine;

namespace {

class AutoplayDriver : public RunDriver {
public:
    AutoplayDriver(const AutoplayBot::Plan& plan, PlayDrivers::Screenshot screenshot)
        : bot_(plan, std::move(screenshot)) {}
    void sceneChanged(Scene* scene) override { bot_.sceneChanged(scene); }
    void frame() override { bot_.frame(); }
    bool wantsToQuit() const override { return bot_.wantsToQuit(); }
    int finish() override {
        bot_.finish();
        return bot_.exitCode();
    }

private:
    AutoplayBot bot_;
};

// Without --max-seconds: the opening screen's minute and the way to the first card and back out,
// then as long as the bot gives each letter before it leaves it
double autoplayTimeLimit(const Options& options) {
    if (options.maxSeconds) return *options.maxSeconds;
    // Both ends count: levels 3 to 5 are 5 - 3 + 1, three letters.
    return 120 + AutoplayBot::kLevelBudget * (options.lastLevel - options.firstLevel + 1);
}

std::unique_ptr<RunDriver> autoplay(const Options& options, SdlPlatform& platform,
                                    PlayDrivers::Screenshot screenshot) {
    AutoplayBot::Plan plan;
    plan.firstLevel = options.firstLevel;
    plan.lastLevel = options.lastLevel;
    plan.maxSeconds = autoplayTimeLimit(options);
    plan.aimTouches = options.aimTouches.value_or(0);
    if (options.realPresses) plan.pressWindow = &platform;
    // Its own stream from the same seed, so a seeded run plays the same every time
    plan.seed = Random::instance().lastSeed();
    return std::make_unique<AutoplayDriver>(plan, std::move(screenshot));
}

int monkey(const Options& options, const char* program,
           const SdlPlatform::Options& platformOptions) {
    Monkey monkey(Monkey::planFor(options));
    Director* director = Director::getInstance();
    while (!monkey.isDone()) {
        GameApplication* app = gameApplication();
        if (!app) {
            std::fprintf(stderr, "%s: the game was not initialised\n", program);
            return 1;
        }
        // Made inside the loop, so it is destroyed at the end of each pass, before the next launch
        // makes another.
        SdlPlatform platform(platformOptions);
        monkey.launched();
        // Set before start, so a scene that comes in while the platform starts reaches the monkey.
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

PlayDrivers playDrivers() {
    PlayDrivers drivers;
    drivers.autoplay = &autoplay;
    drivers.monkey = &monkey;
    return drivers;
}

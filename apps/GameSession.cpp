#include "apps/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "apps/FrameReport.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/analytics/AnalyticsRecorder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/sdl/SdlPlatform.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"

using namespace engine;

// Screenshots sort in the order they were taken
class GameSession::ScreenshotNamer {
public:
    explicit ScreenshotNamer(std::string dir) : dir_(std::move(dir)) {}
    std::string next(const std::string& what) {
        // The zero padding matters: without it 10 would sort before 9 by name.
        return dir_ + "/" + formatString("%04d-%s.png", ++count_, what.c_str());
    }

private:
    std::string dir_;
    int count_ = 0;
};

// The game's settings and analytics live in this folder under the user's data directory
constexpr const char* kDataFolderName = "abc-hatch";

int prepareRun(const Options& options, const char* program) {
    FileUtils::getInstance()->setDataFolderName(kDataFolderName);
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);
    if (!options.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options.assetsDir)) {
            std::fprintf(stderr, "%s: no asset folder at '%s'\n", program,
                         options.assetsDir.c_str());
            return 2;
        }
        FileUtils::getInstance()->setAssetRoot(options.assetsDir);
    }
    // The autoplay driver reads this seed back through lastSeed, so it must be set before a
    // session asks for the bot.
    if (options.seed) Random::instance().seed(*options.seed);
    Director* director = Director::getInstance();
    AnalyticsRecorder::setClock([director] { return director->getTotalTime(); });
    if (!options.screenshotsDir.empty() && !FileUtils::createDirectories(options.screenshotsDir)) {
        std::fprintf(stderr, "%s: cannot make the screenshot folder '%s'\n", program,
                     options.screenshotsDir.c_str());
        return 2;
    }
    return 0;
}

GameSession::GameSession(const Options& options, SdlPlatform& platform, const PlayDrivers& drivers)
    : options_(options),
      platform_(platform),
      namer_(std::make_unique<ScreenshotNamer>(options.screenshotsDir)) {
    auto screenshot = [this, &platform](const std::string& what) {
        if (!options_.screenshotsDir.empty()) platform.requestScreenshot(namer_->next(what));
    };
    if (options.autoplay) bot_ = drivers.autoplay(options, platform, screenshot);

    if (options.frameReport) frameReport_ = std::make_unique<FrameReport>();
    nextFrame_ = std::chrono::steady_clock::now();

    Director* director = Director::getInstance();
    // A scene is pictured a frame after it comes in, once its per-frame layout (the selection's
    // letter strip) has run; a fade's first frame still shows the scene it leaves
    director->setSceneChangeCallback([this, director](Scene* scene) {
        if (!dynamic_cast<TransitionScene*>(scene)) {
            sceneShot_ = "scene-" + screenName(scene);
            sceneShotFrame_ = director->getTotalFrames();
        }
        if (bot_) bot_->sceneChanged(scene);
    });
    platform.setFrameCallback([this, director, screenshot] {
        ++frames_;
        if (director->drewLastFrame()) ++framesDrawn_;
        if (!sceneShot_.empty() && director->getTotalFrames() > sceneShotFrame_) {
            screenshot(sceneShot_);
            sceneShot_.clear();
        }
        if (bot_) {
            bot_->frame();
            if (bot_->wantsToQuit()) director->end();
        }
        if (options_.seconds && director->getTotalTime() + 1e-9 >= *options_.seconds) {
            screenshot("end");
            director->end();
        }
        if (frameReport_) frameReport_->frameDone(screenName(director->getRunningScene()));
        if (options_.realTime) {
            const auto frameInterval =
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(SdlPlatform::kHeadlessFrame));
            // A frame that ran late does not make the next ones hurry
            nextFrame_ = std::max(nextFrame_ + frameInterval, std::chrono::steady_clock::now());
            std::this_thread::sleep_until(nextFrame_);
            if (frameReport_) frameReport_->startFrame();
        }
    });
}

GameSession::~GameSession() {
    // The callback holds this session and the director outlives it. Clearing it here also covers a
    // session that never reached finish.
    Director::getInstance()->setSceneChangeCallback(nullptr);
}

int GameSession::finish() {
    Director::getInstance()->setSceneChangeCallback(nullptr);
    if (frameReport_) std::printf("%s", frameReport_->summary().c_str());
    if (options_.headless) {
        std::printf("headless: %llu frames, %llu drawn\n", (unsigned long long)frames_,
                    (unsigned long long)framesDrawn_);
    }
    int code = bot_ ? bot_->finish() : 0;
    if (const size_t unsaved = platform_.unsavedScreenshots()) {
        std::fprintf(stderr, "could not save %zu of the screenshots in '%s'\n", unsaved,
                     options_.screenshotsDir.c_str());
        if (code == 0) code = 1;
    }
    return code;
}

/*
 * The constructor puts the engine's shared singletons into a known state and attaches recorders
 * for sound and log lines; the destructor resets them and detaches the recorders. In between, the
 * harness moves time only through the director's tick, which advance, runScene and drag all reach
 * by way of advanceFrames. Touches are given as design points, converted to window points and fed
 * in at the GL view, while keys go straight to the event dispatcher.
 */
#include "engine/testing/TestHarness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlPictureDecoder.h"
#include "engine/scene/Scene.h"

namespace engine {

TestHarness::TestHarness() : TestHarness(Options{}) {}

TestHarness::TestHarness(const Options& options) : options_(options) {
    Director* director = Director::getInstance();
    director->reset();

    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "abc-hatch-test-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern has to be a writable
        // string. Ownership is set only here, so a directory passed in through the options is not
        // deleted by the destructor.
        if (char* made = mkdtemp(pattern.data())) {
            dataDir_ = made;
            ownsDataDir_ = true;
        }
    }
    FileUtils::getInstance()->setWritablePath(dataDir_);
    FileUtils::getInstance()->setSearchPaths(options.searchPaths);
    UserDefault::getInstance()->reset();
    Random::instance().seed(options.seed);
    SdlPictureDecoder::install();

    // The sink holds this harness's address and appends to log_, so it must be removed before the
    // members are destroyed.
    logSink_ = addLogSink([this](const std::string& line) { log_.push_back(line); });
    setLogToStderr(options.echoLog);

    auto audio = std::make_unique<RecordingAudioBackend>(
        [] { return Director::getInstance()->getTotalTime(); });
    // The raw pointer is taken before std::move gives the backend away; after that the local
    // unique_ptr can no longer be relied on to hold it.
    audio_ = audio.get();
    // Each test starts from full volumes and an empty record
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setBackgroundMusicVolume(1.0f);
    engine->setEffectsVolume(1.0f);
    engine->setBackend(std::move(audio));
    // Cleared after setBackend, so calls made while the backend is being attached do not show up
    // in a test's record.
    audio_->clear();

    GLView* view = GLView::create(options.frameSize);
    view->setDesignResolutionSize(options.designSize.width, options.designSize.height,
                                  ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    // The null renderer does not affect drawList(), which has the director draw into the harness's
    // own list.
    director->setRenderer(options.drawEveryFrame ? &renderer_ : nullptr);
}

// The log sink goes after the singletons are reset, so lines logged during those resets are still
// captured while log_ exists.
TestHarness::~TestHarness() {
    Director::getInstance()->reset();
    AudioEngine::getInstance()->setBackend(nullptr);
    TextureCache::getInstance()->removeAllTextures();
    UserDefault::getInstance()->reset();
    removeLogSink(logSink_);
    setLogToStderr(true);
    if (ownsDataDir_) {
        // With an error_code, remove_all reports a file system failure instead of throwing, which
        // in a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void TestHarness::runScene(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    advanceFrames(1);
}

Scene* TestHarness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

void TestHarness::advance(double seconds) {
    // Rounds up to whole frames: 0.11 s is 6.6 frames and becomes 7. The small subtraction stops a
    // quotient a hair above a whole number from costing an extra frame, so 0.5 s stays at 30.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-6));
    advanceFrames(frames);
}

void TestHarness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->tick(kFrame, options_.drawEveryFrame);
}

double TestHarness::time() const {
    return Director::getInstance()->getTotalTime();
}

Vec2 TestHarness::toWindow(Vec2 point) const {
    return Director::getInstance()->getOpenGLView()->designToWindow(point);
}

void TestHarness::touchDown(Vec2 point) {
    // A new id marks a new finger. Move, up and cancel reuse the latest id, so the harness follows
    // one touch at a time.
    ++touchId_;
    Director::getInstance()->getOpenGLView()->handleTouchBegan(touchId_, toWindow(point));
}

void TestHarness::touchMove(Vec2 point) {
    Director::getInstance()->getOpenGLView()->handleTouchMoved(touchId_, toWindow(point));
}

void TestHarness::touchUp(Vec2 point) {
    Director::getInstance()->getOpenGLView()->handleTouchEnded(touchId_, toWindow(point));
}

void TestHarness::touchCancel(Vec2 point) {
    Director::getInstance()->getOpenGLView()->handleTouchCancelled(touchId_, toWindow(point));
}

void TestHarness::tap(Vec2 point) {
    touchDown(point);
    touchUp(point);
}

void TestHarness::drag(Vec2 from, Vec2 to, int steps) {
    touchDown(from);
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        advanceFrames(1);
        // With 4 steps from x = 0 to x = 100 the moves land on 25, 50, 75 and 100, each after its
        // own frame. The lift then follows the last move with no frame between.
        touchMove(from + (to - from) * (float(i) / steps));
    }
    touchUp(to);
}

void TestHarness::keyRelease(KeyCode key) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyPressed(key);
    dispatcher->dispatchKeyReleased(key);
}

bool TestHarness::logContains(const std::string& text) const {
    for (const std::string& line : log_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines equal to the whole text, whereas logContains accepts a match anywhere within a
// line.
size_t TestHarness::countLog(const std::string& line) const {
    return std::count(log_.begin(), log_.end(), line);
}

// The reference is to a member that the next call draws into again, so copy the list to compare
// two frames.
const DrawList& TestHarness::drawList() {
    Director::getInstance()->drawScene(drawList_);
    return drawList_;
}

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/event/Touch.h"
#include "engine/render/DrawList.h"
#include "engine/testing/CaptureRenderer.h"
#include "engine/testing/RecordingAudioBackend.h"

namespace engine {

class Scene;

// Runs the engine headless for tests: exact 1/60 s frames, recorded audio, captured log lines,
// touches at design coordinates sent through the GL view as a real window's would be.
// One harness at a time; it resets the director when made and when destroyed
class TestHarness {
public:
    struct Options {
        Size frameSize{1024, 768};
        Size designSize{1024, 768};
        uint64_t seed = 1;
        // Empty: a fresh temporary directory, removed afterwards
        std::string dataDir;
        // Extra search-path entries before the packaged asset root
        std::vector<std::string> searchPaths;
        // Log lines still go to stderr
        bool echoLog = false;
        // Draw every frame into the capture renderer (slower; drawList() draws on demand anyway)
        bool drawEveryFrame = false;
    };

    static constexpr double kFrame = 1.0 / 60;

    TestHarness();
    explicit TestHarness(const Options& options);
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    // Runs the scene and steps one frame so it is on stage
    void runScene(Scene* scene);
    Scene* runningScene() const;

    // Whole frames: at least the time asked for
    void advance(double seconds);
    void advanceFrames(int frames);
    // Steps frames until the condition holds or the time runs out; true when it held
    template <typename Condition>
    bool advanceUntil(Condition condition, double maxSeconds) {
        for (double t = 0; t <= maxSeconds + kFrame / 2; t += kFrame) {
            if (condition()) return true;
            advanceFrames(1);
        }
        return condition();
    }
    double time() const;

    void touchDown(Vec2 point);
    void touchMove(Vec2 point);
    void touchUp(Vec2 point);
    void touchCancel(Vec2 point);
    void tap(Vec2 point);
    // Down at from, moves in steps (one frame apart), up at to
    void drag(Vec2 from, Vec2 to, int steps = 10);
    void keyRelease(KeyCode key);

    const std::vector<std::string>& logLines() const { return log_; }
    bool logContains(const std::string& text) const;
    size_t countLog(const std::string& line) const;
    void clearLog() { log_.clear(); }

    RecordingAudioBackend& audio() const { return *audio_; }
    const std::vector<RecordingAudioBackend::Call>& audioCalls() const { return audio_->calls(); }

    // The current frame's triangles, drawn now
    const DrawList& drawList();
    const std::string& dataDir() const { return dataDir_; }

private:
    Vec2 toWindow(Vec2 point) const;

    Options options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::vector<std::string> log_;
    int logSink_ = 0;
    RecordingAudioBackend* audio_ = nullptr;
    CaptureRenderer renderer_;
    DrawList drawList_;
    int touchId_ = 0;
};

}  // namespace engine

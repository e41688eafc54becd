#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Application;
class SdlRenderer;
class SdlTextRasterizer;

// The desktop platform on SDL2: a window (or an offscreen one for headless runs) with its
// renderer, text and sound, and the frame loop that turns SDL events into touches, keys and the
// application's life cycle before each Director::tick
class SdlPlatform {
public:
    struct Options {
        // Offscreen video, dummy audio, exact 1/60 s frames, drawn one in headlessDrawEvery
        bool headless = false;
        // A headless run draws its first frame and one in this many after it into the
        // offscreen target (1: every frame); 0 draws only the frames saved as screenshots
        int headlessDrawEvery = 0;
        Size windowSize{1024, 768};
        std::string title = "ABC Hatch";
        // Found through FileUtils; a missing icon leaves the system's
        std::string iconFile = "icon.png";
        // SDL's software renderer instead of the accelerated one
        bool softwareRenderer = false;
        // The game is shown in the largest frame of this width-to-height ratio the window
        // holds, centred, the rest of the window filled around it
        float frameAspect = 4.0f / 3;
        // In a web page: the browser paces the frames (nothing sleeps or waits for events), and
        // only a hidden page goes to the background, not one that merely lost the focus
        bool inBrowser = false;
        // Exact 1/60 s frames with a window, as headless runs have
        bool fixedFrames = false;
    };

    // Smaller windows are not offered
    static constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240;

    static constexpr double kHeadlessFrame = 1.0 / 60;
    static constexpr double kMaxFrameDelta = 0.25;

    explicit SdlPlatform(const Options& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Makes the window, renderer, text and sound, installs the GL view at the window's size and
    // launches the application. False with error() naming the cause when any of it fails
    bool start(Application& application);
    const std::string& error() const { return error_; }
    // The start failed because there is no display to open a window on
    bool displayMissing() const { return displayMissing_; }

    // Frames until the director ends or the window is closed
    void run();
    // One frame: the pending events, then the director's tick, drawn unless told otherwise.
    // False once the loop is over (the director has then been shut down, settings flushed)
    bool stepFrame(bool draw = true);

    // Draws the current frame now
    void drawFrame();
    // Saved as PNG once the current frame is over, drawn for it if it was not
    void requestScreenshot(const std::string& path);
    // How many of the screenshots asked for could not be saved (each one logged)
    size_t unsavedScreenshots() const { return unsavedScreenshots_; }
    // Called after every frame's tick (bots, time limits, screenshots)
    void setFrameCallback(std::function<void()> callback) { frameCallback_ = std::move(callback); }

    bool isHeadless() const { return options_.headless; }
    bool isInBackground() const { return background_; }
    SdlRenderer* renderer() const { return renderer_.get(); }
    SDL_Window* window() const { return window_; }

private:
    bool fail(const std::string& cause);
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    // The view and the renderer follow the window's new size, given in points
    void windowResized(Size points);
    // The drawable's pixels a window point, each way (1 but on a high-density display)
    Vec2 pixelsPerPoint() const;
    // A mouse position, in window points, in the view's pixels
    Vec2 pointToPixel(int x, int y) const;
    void handleBackKey(bool pressed);
    void setWindowIcon();
    void toggleFullscreen();
    void enterBackground();
    void enterForeground();
    void quit();
    double frameDelta();
    void paceFrame(uint64_t frameStart);

    // The one touch in progress: the mouse or a finger
    struct ActiveTouch {
        bool down = false;
        bool mouse = false;
        SDL_FingerID finger = 0;
        int id = 0;
    };
    void touchBegan(bool mouse, SDL_FingerID finger, Vec2 pixel);
    void touchMoved(bool mouse, SDL_FingerID finger, Vec2 pixel);
    void touchEnded(bool mouse, SDL_FingerID finger, Vec2 pixel);
    Vec2 fingerPixel(float x, float y) const;

    Options options_;
    std::string error_;
    bool displayMissing_ = false;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlTextRasterizer> textRasterizer_;
    bool ownsAudio_ = false;
    bool running_ = false;
    bool quitRequested_ = false;
    bool background_ = false;
    bool drewThisFrame_ = false;
    uint64_t headlessFrames_ = 0;
    // glFlush of the renderer's context in a headless run, where nothing presents
    void (*flushDrawing_)() = nullptr;
    uint64_t lastCounter_ = 0;
    ActiveTouch touch_;
    int nextTouchId_ = 0;
    DrawList drawList_;
    std::vector<std::string> screenshots_;
    size_t unsavedScreenshots_ = 0;
    std::function<void()> frameCallback_;
};

}  // namespace engine

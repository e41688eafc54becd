#pragma once

#include <functional>
#include <memory>

#include "engine/director/sdl/SdlPlatform.h"

namespace engine {

class Application;

// The engine in a web page: the SDL platform on a canvas that fills the browser window, driven by
// the browser's animation frames instead of a loop of its own. Each frame yields back to the
// browser; nothing sleeps and no thread is started. The browser's Back button is the back key.
// SDL's window is the canvas's store, in its own pixels: the page says how many (its
// Module.canvasStore(), else the CSS size) and tells when they change, and SDL scales the
// browser's CSS-pixel touches to them
class WebPlatform {
public:
    struct Options {
        // Fixed 1/60 s frames, as many as fit in a browser frame, only the last one drawn
        bool fast = false;
    };

    explicit WebPlatform(const Options& options);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Opens the canvas at the browser window's size and launches the application
    bool start(Application& application);
    const std::string& error() const { return sdl_->error(); }
    SdlPlatform& sdl() { return *sdl_; }

    // Hands the frames to the browser and returns at once; onEnd runs after the last frame
    void run(std::function<void()> onEnd);

    // A frame stepped at once, outside the browser's animation frames (a page being hidden)
    void stepNow();

    // SDL's window takes the store's size the page now asks for
    void followCanvas();

private:
    static void browserFrame(void* platform);
    void frame();
    void keepSettings();
    void finish();

    Options options_;
    std::unique_ptr<SdlPlatform> sdl_;
    std::function<void()> onEnd_;
};

}  // namespace engine

#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

// A hidden window on SDL's offscreen video driver, where a headless run draws its frames, for
// tests and benchmarks. Made with renderer options it carries the engine's renderer, as a headless
// run makes it. Throws when SDL cannot make them
class OffscreenWindow {
public:
    static constexpr int kDesignWidth = 1024, kDesignHeight = 768;

    explicit OffscreenWindow(int width = kDesignWidth, int height = kDesignHeight) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        // As a headless run's window: the drawable's own pixels where they outnumber the points
        window_ = SDL_CreateWindow("offscreen", 0, 0, width, height,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::string error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error(error);
        }
    }
    // The window is whole once the delegated constructor returns, so a throw here closes it
    OffscreenWindow(int width, int height, const SdlRenderer::Options& options)
        : OffscreenWindow(width, height) {
        std::string error;
        renderer_ = SdlRenderer::create(window_, options, error);
        if (!renderer_) throw std::runtime_error(error);
    }
    ~OffscreenWindow() {
        renderer_.reset();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // The engine's renderer; only a window made with renderer options has one
    SdlRenderer& renderer() const {
        if (!renderer_) throw std::logic_error("this offscreen window was made without a renderer");
        return *renderer_;
    }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine

#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/sdl/SdlRenderer.h"

// A hidden window on SDL's offscreen video driver at the design size, which is where a headless
// run draws its frames
class OffscreenWindow {
public:
    static constexpr int kWidth = 1024, kHeight = 768;

    OffscreenWindow();
    ~OffscreenWindow();
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    SDL_Window* get() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
};

// The engine's renderer on the window, as a headless run makes it; throws when none can be made
std::unique_ptr<engine::SdlRenderer> engineRenderer(const OffscreenWindow& window);

// Waits until the GPU (or Mesa's rasteriser) has finished the frame, so its time is counted
void finishFrame(SDL_Renderer* renderer);

#include "bench/OffscreenWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

OffscreenWindow::OffscreenWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(SDL_GetError());
    }
}

OffscreenWindow::~OffscreenWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<engine::SdlRenderer> engineRenderer(const OffscreenWindow& window) {
    std::string error;
    std::unique_ptr<engine::SdlRenderer> renderer =
        engine::SdlRenderer::create(window.get(), {}, error);
    if (!renderer) throw std::runtime_error(error);
    return renderer;
}

void finishFrame(SDL_Renderer* renderer) {
    SDL_Rect pixel{0, 0, 1, 1};
    uint32_t value = 0;
    SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ABGR8888, &value, 4);
    benchmark::DoNotOptimize(value);
}

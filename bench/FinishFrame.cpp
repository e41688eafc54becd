/*
 * Reads one pixel back, which forces SDL's queued drawing to complete before the call returns.
 */
#include "bench/FinishFrame.h"

#include <benchmark/benchmark.h>

#include <cstdint>

void finishFrame(SDL_Renderer* renderer) {
    SDL_Rect pixel{0, 0, 1, 1};
    uint32_t value = 0;
    SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ABGR8888, &value, 4);
    benchmark::DoNotOptimize(value);
}

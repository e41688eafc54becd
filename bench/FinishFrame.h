#pragma once

#include <SDL.h>

// Waits until the GPU (or Mesa's rasteriser) has finished the frame, so its time is counted
void finishFrame(SDL_Renderer* renderer);

// The start-up the simulator is held to: a plain SDL program that opens the same hidden 1024 x 768
// offscreen window with an accelerated renderer, decodes and uploads the opening screen's
// background, renders one line of text, opens audio on the dummy driver and quits. Timed from
// outside, as the simulator is (bench/report.py)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "plain_sdl_startup: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int, char**) {
    const std::string assets = ABC_ASSET_ROOT "/";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return fail("SDL_Init");
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1024, 768, SDL_WINDOW_HIDDEN);
    if (!window) return fail("window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return fail("renderer");

    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* picture = IMG_Load((assets + "Loding_Screen_Landscape_Bg.png").c_str());
    if (!picture) return fail("picture");
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rgba);

    if (TTF_Init() != 0) return fail("TTF_Init");
    TTF_Font* font = TTF_OpenFont((assets + "GROBOLD.ttf").c_str(), 50);
    if (!font) return fail("font");
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "0%", SDL_Color{255, 255, 255, 255});

    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return fail("audio");

    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);

    Mix_CloseAudio();
    Mix_Quit();
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    IMG_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

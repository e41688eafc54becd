#include "engine/render/sdl/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The thread that installed the decoder: SDL keeps its state there until it quits
std::atomic<SDL_threadID> installingThread{0};

// SDL frees what it keeps for a thread (its error text) only for threads it started itself; a
// worker that decoded hands it back as the worker ends
struct SdlThreadStorage {
    ~SdlThreadStorage() { SDL_TLSCleanup(); }
};

void releaseSdlStorageAtThreadExit() {
    if (SDL_ThreadID() == installingThread.load()) return;
    thread_local SdlThreadStorage storage;
}

}  // namespace

void SdlPictureDecoder::start() const {
    static const bool initialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!initialised) log("Texture: PNG support unavailable: %s", IMG_GetError());
}

bool SdlPictureDecoder::decodePng(const std::string& bytes,
                                  const std::function<void(const RgbaRows&)>& take,
                                  std::string& error) const {
    releaseSdlStorageAtThreadExit();
    SDL_Surface* loaded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, "PNG");
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // A PNG with alpha loads as bytes R, G, B, A already, handed over as they are; any other
    // kind (grey, palette, no alpha) is converted first
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba) {
        SDL_LockSurface(rgba);
        take({rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), size_t(rgba->pitch)});
        SDL_UnlockSurface(rgba);
        if (rgba != loaded) SDL_FreeSurface(rgba);
    } else {
        error = SDL_GetError();
    }
    SDL_FreeSurface(loaded);
    return rgba != nullptr;
}

void SdlPictureDecoder::install() {
    // Never destroyed: a worker may still be decoding while the process exits
    static const SdlPictureDecoder* const decoder = new SdlPictureDecoder;
    installingThread.store(SDL_ThreadID());
    PictureDecoder::set(decoder);
}

}  // namespace engine

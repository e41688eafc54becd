#include "engine/render/sdl/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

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

void SdlPictureDecoder::decodePng(const std::string& bytes, DecodedPicture& picture) const {
    releaseSdlStorageAtThreadExit();
    SDL_Surface* loaded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, "PNG");
    if (!loaded) {
        picture.error = IMG_GetError();
        return;
    }
    // Converted straight into the picture's pixels: one copy of a large picture fewer to
    // allocate and fill. ABGR8888 is packed so that the bytes in memory are R, G, B, A on every
    // byte order; a palette or a colour key needs the surface's own conversion
    const size_t rowBytes = size_t(loaded->w) * 4;
    picture.rgba.resize(rowBytes * size_t(loaded->h));
    int converted = -1;
    if (!loaded->format->palette && SDL_HasColorKey(loaded) == SDL_FALSE) {
        SDL_LockSurface(loaded);
        converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                      loaded->pitch, SDL_PIXELFORMAT_ABGR8888, picture.rgba.data(),
                                      int(rowBytes));
        SDL_UnlockSurface(loaded);
    } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0)) {
        SDL_LockSurface(rgba);
        const auto* source = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(picture.rgba.data() + size_t(y) * rowBytes,
                        source + size_t(y) * size_t(rgba->pitch), rowBytes);
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        converted = 0;
    }
    if (converted != 0) {
        picture.error = SDL_GetError();
        picture.rgba = {};
    } else {
        picture.width = loaded->w;
        picture.height = loaded->h;
    }
    SDL_FreeSurface(loaded);
}

void SdlPictureDecoder::install() {
    // Never destroyed: a worker may still be decoding while the process exits
    static const SdlPictureDecoder* const decoder = new SdlPictureDecoder;
    installingThread.store(SDL_ThreadID());
    PictureDecoder::set(decoder);
}

}  // namespace engine

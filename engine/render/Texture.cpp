#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PngHeader.h"

namespace engine {

namespace {

std::atomic<uint64_t> nextTextureId{1};

void initImageLoader() {
    static const bool initialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!initialised) log("Texture: PNG support unavailable: %s", IMG_GetError());
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      name_(std::move(name)),
      id_(nextTextureId++) {}

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        opaque_ = 1;
        for (size_t alpha = 3; alpha < pixels_.size(); alpha += 4) {
            if (pixels_[alpha] != 255) {
                opaque_ = 0;
                break;
            }
        }
    }
    return opaque_ == 1;
}

Texture::~Texture() {
    if (backendHandle_ && backendDeleter_) backendDeleter_(backendHandle_);
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                   std::string name) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        log("Texture: %s has %zu bytes, not %d x %d RGBA", name.c_str(), rgba.size(), width,
            height);
        return nullptr;
    }
    auto* texture = new Texture(width, height, std::move(rgba), std::move(name));
    texture->autorelease();
    return texture;
}

Texture* Texture::createFromFile(const std::string& path) {
    initImageLoader();
    std::optional<std::string> bytes = FileUtils::readFile(path);
    if (!bytes) {
        SDL_SetError("the file cannot be read");
        return nullptr;
    }
    // The size is checked from the header, so a tiny file claiming a huge picture costs nothing
    std::optional<PngHeader> header = PngHeader::read(*bytes);
    if (!header) {
        SDL_SetError("not a PNG file");
        return nullptr;
    }
    if (std::string overLimit = header->limitBroken(); !overLimit.empty()) {
        SDL_SetError("%s", overLimit.c_str());
        return nullptr;
    }
    SDL_Surface* loaded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, "PNG");
    if (!loaded) return nullptr;
    // ABGR8888 is packed so that the bytes in memory are R, G, B, A on every byte order
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;

    const size_t rowBytes = size_t(rgba->w) * 4;
    std::vector<uint8_t> pixels(rowBytes * size_t(rgba->h));
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + size_t(y) * rowBytes, source + size_t(y) * size_t(rgba->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    Texture* texture = createWithPixels(rgba->w, rgba->h, std::move(pixels), path);
    SDL_FreeSurface(rgba);
    return texture;
}

Texture* Texture::createPlaceholder(const std::string& name) {
    constexpr int kSize = 64;
    constexpr int kSquare = 8;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    Texture* texture = createWithPixels(kSize, kSize, std::move(pixels), name);
    texture->placeholder_ = true;
    return texture;
}

void Texture::setBackendHandle(void* handle, void (*deleter)(void*)) {
    if (backendHandle_ && backendDeleter_ && backendHandle_ != handle) {
        backendDeleter_(backendHandle_);
    }
    backendHandle_ = handle;
    backendDeleter_ = deleter;
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Turns the bytes of a PNG file into pixels; installed by the backend (render/sdl), so the core
// reads no picture format of its own. Without one no picture decodes
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // On the game thread, before the first decode on another thread
    virtual void start() const = 0;
    // The size and straight-alpha RGBA pixels, rows top to bottom, or the reason in error. Safe
    // on any thread once started
    virtual void decodePng(const std::string& bytes, DecodedPicture& picture) const = 0;

    // Read on any thread: an installed decoder stays alive for the rest of the process
    static const PictureDecoder* get();
    static void set(const PictureDecoder* decoder);
};

}  // namespace engine

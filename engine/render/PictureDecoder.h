#pragma once

#include <functional>
#include <string>

#include "engine/render/RgbaRows.h"

namespace engine {

// Turns the bytes of a PNG file into pixels; installed by the backend (render/sdl), so the core
// reads no picture format of its own. Without one no picture decodes
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // On the game thread, before the first decode on another thread
    virtual void start() const = 0;
    // Hands the picture's rows to take, which copies what it keeps of them before they go; false,
    // with the reason in error, when it does not decode. Safe on any thread once started
    virtual bool decodePng(const std::string& bytes,
                           const std::function<void(const RgbaRows&)>& take,
                           std::string& error) const = 0;

    // Read on any thread: an installed decoder stays alive for the rest of the process
    static const PictureDecoder* get();
    static void set(const PictureDecoder* decoder);
};

}  // namespace engine

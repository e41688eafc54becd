#pragma once

#include "engine/render/PictureDecoder.h"

namespace engine {

// Decodes PNG files with SDL_image
class SdlPictureDecoder : public PictureDecoder {
public:
    void start() const override;
    bool decodePng(const std::string& bytes, const std::function<void(const RgbaRows&)>& take,
                   std::string& error) const override;

    // Installs the one decoder of the process; SDL_image keeps no state per decoder, so every
    // platform and harness shares it and none takes it away from a worker still decoding
    static void install();
};

}  // namespace engine

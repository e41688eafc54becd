#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/render/TextRasterizer.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): SDL_ttf names the struct so
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Labels through SDL2_ttf. Bold and italic are SDL_ttf's own styles; colour, alignment in fixed
// dimensions and the drop shadow are composited here from the glyphs' coverage
class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    Texture* rasterize(const std::string& text, const TextStyle& style, float scale) override;

private:
    // Opened once per file, size and style; null for a font that does not open, logged once
    TTF_Font* font(const TextStyle& style);

    bool initialised_ = false;
    std::map<std::string, TTF_Font*> fonts_;
    std::set<std::string> unopenable_;
};

}  // namespace engine

#include "engine/render/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Glyph coverage, rows top to bottom
struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// Renders the text in opaque white, so the alpha channel alone says how much of each pixel the
// glyphs cover and one result serves both shadow and text. On failure the size stays 0 by 0, which
// rasterize checks for.
Coverage coverageOf(TTF_Font* font, const std::string& text, const TextStyle& style,
                    int wrapWidth) {
    Coverage coverage;
    int align = style.hAlign == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : style.hAlign == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is state of the font, and the cached font is shared by labels that align
    // differently, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, align);
    // A wrap width of 0 breaks lines at newlines only; the clamp keeps a shadow wider than the
    // fixed width from turning into a huge unsigned width.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(std::max(wrapWidth, 0)));
    if (!rendered) return coverage;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return coverage;
    coverage.width = rgba->w;
    coverage.height = rgba->h;
    coverage.alpha.resize(size_t(rgba->w) * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, as a surface may pad them beyond four bytes a pixel.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            coverage.alpha[size_t(y) * rgba->w + x] = row[size_t(x) * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return coverage;
}

// Straight-alpha "over" of the coverage in one colour onto the canvas at (left, top), clipped
void paint(std::vector<uint8_t>& canvas, int canvasWidth, int canvasHeight,
           const Coverage& coverage, int left, int top, Color4B color) {
    for (int y = 0; y < coverage.height; ++y) {
        int cy = top + y;
        if (cy < 0 || cy >= canvasHeight) continue;
        for (int x = 0; x < coverage.width; ++x) {
            int cx = left + x;
            if (cx < 0 || cx >= canvasWidth) continue;
            // Coverage and colour alpha both run from 0 to 255, hence the division by 255 twice:
            // 128 and 128 give about 0.25.
            float sa = coverage.alpha[size_t(y) * coverage.width + x] * color.a / (255.0f * 255.0f);
            if (sa <= 0) continue;
            uint8_t* d = &canvas[(size_t(cy) * canvasWidth + cx) * 4];
            float da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            const uint8_t source[3] = {color.r, color.g, color.b};
            // Weighted by alpha, then divided by the resulting alpha to stay straight. A channel
            // of 200 at 0.5 over 100 at 0.5 gives (100 + 25) / 0.75, stored as 167, with alpha
            // 191. The division is sound because sa is above 0 here.
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(std::lround((source[c] * sa + d[c] * da * (1 - sa)) / oa));
            d[3] = uint8_t(std::lround(oa * 255));
        }
    }
}

// Offset of a block within the space: 60 in 100 starts at 20 when centred and at 40 at the far
// end. A block larger than its space gets a negative start, -10 for 120 in 100 centred, and paint
// clips what sticks out.
int alignedStart(int space, int extent, bool atStart, bool centred) {
    if (atStart) return 0;
    return centred ? (space - extent) / 2 : space - extent;
}

// The glyphs and their shadow (offset in the canvas's pixels, y down) aligned in a canvas
std::vector<uint8_t> compose(const Coverage& glyphs, int width, int height, int shadowX,
                             int shadowY, const TextStyle& style) {
    const int blockWidth = glyphs.width + std::abs(shadowX);
    const int blockHeight = glyphs.height + std::abs(shadowY);
    const int blockLeft = alignedStart(width, blockWidth, style.hAlign == TextHAlignment::Left,
                                       style.hAlign == TextHAlignment::Center);
    const int blockTop = alignedStart(height, blockHeight, style.vAlign == TextVAlignment::Top,
                                      style.vAlign == TextVAlignment::Center);
    const int textLeft = blockLeft + std::max(0, -shadowX);
    const int textTop = blockTop + std::max(0, -shadowY);

    // Clear pixels carry the text colour so filtering does not darken the glyphs' edges
    std::vector<uint8_t> canvas(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < canvas.size(); i += 4) {
        canvas[i] = style.textColor.r;
        canvas[i + 1] = style.textColor.g;
        canvas[i + 2] = style.textColor.b;
        canvas[i + 3] = 0;
    }
    if (style.shadow) {
        paint(canvas, width, height, glyphs, textLeft + shadowX, textTop + shadowY,
              style.shadowColor);
    }
    paint(canvas, width, height, glyphs, textLeft, textTop, style.textColor);
    return canvas;
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) log("SdlTextRasterizer: SDL_ttf does not start: %s", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
}

TTF_Font* SdlTextRasterizer::font(const TextStyle& style) {
    if (!initialised_ || unopenable_.count(style.fontFile)) return nullptr;
    const int size = std::max(1, int(std::lround(style.fontSize)));
    const int ttfStyle = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
    const std::string key = formatString("%s|%d|%d", style.fontFile.c_str(), size, ttfStyle);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;

    const std::vector<std::string> paths = FileUtils::getInstance()->candidatePaths(style.fontFile);
    // An override that does not open gives way to the packaged font of the same name
    TTF_Font* opened = FileUtils::loadFirstGood(
        paths,
        [&](const std::string& path) {
            return path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
        },
        [](const TTF_Font* font) { return font != nullptr; });
    if (!opened) {
        log("SdlTextRasterizer: cannot open font %s: %s", style.fontFile.c_str(),
            paths.empty() ? "not found" : TTF_GetError());
        unopenable_.insert(style.fontFile);
        return nullptr;
    }
    TTF_SetFontStyle(opened, ttfStyle);
    fonts_[key] = opened;
    return opened;
}

Texture* SdlTextRasterizer::rasterize(const std::string& text, const TextStyle& style,
                                      float scale) {
    if (text.empty()) return nullptr;
    TTF_Font* ttf = font(style);
    if (!ttf) return nullptr;

    // The picture's box in units is the design-size rasterisation's, whatever the scale, so
    // that what is laid out around the text stays where it is
    const int shadowX = style.shadow ? int(std::lround(style.shadowOffset.x)) : 0;
    const int shadowY = style.shadow ? int(-std::lround(style.shadowOffset.y)) : 0;
    const int fixedWidth = int(std::ceil(style.dimensions.width));
    const int fixedHeight = int(std::ceil(style.dimensions.height));
    Coverage glyphs =
        coverageOf(ttf, text, style, fixedWidth > 0 ? fixedWidth - std::abs(shadowX) : 0);
    if (glyphs.width == 0 || glyphs.height == 0) return nullptr;
    const int width = fixedWidth > 0 ? fixedWidth : glyphs.width + std::abs(shadowX);
    const int height = fixedHeight > 0 ? fixedHeight : glyphs.height + std::abs(shadowY);
    if (scale <= 1) {
        return Texture::createWithPixels(
            width, height, compose(glyphs, width, height, shadowX, shadowY, style), "text:" + text);
    }

    // The same text in a font scale times the size, laid out in the box scale times as large
    TextStyle fine = style;
    fine.fontSize = style.fontSize * scale;
    TTF_Font* fineFont = font(fine);
    if (!fineFont) return nullptr;
    const int fineShadowX = int(std::lround(float(shadowX) * scale));
    const int fineShadowY = int(std::lround(float(shadowY) * scale));
    const int texelsWide = int(std::lround(float(width) * scale));
    const int texelsHigh = int(std::lround(float(height) * scale));
    Coverage fineGlyphs =
        coverageOf(fineFont, text, fine, fixedWidth > 0 ? texelsWide - std::abs(fineShadowX) : 0);
    if (fineGlyphs.width == 0 || fineGlyphs.height == 0) return nullptr;
    return Texture::createWithTexels(
        width, height, texelsWide, texelsHigh,
        compose(fineGlyphs, texelsWide, texelsHigh, fineShadowX, fineShadowY, style),
        "text:" + text);
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;  // a TrueType file found through FileUtils
    float fontSize = 12;
    Size dimensions;  // 0 x 0: as large as the text
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    Color4B textColor = {255, 255, 255, 255};
    bool bold = false;
    bool italic = false;
    bool shadow = false;
    Vec2 shadowOffset = {2, -2};
    Color4B shadowColor = {0, 0, 0, 255};
    bool operator==(const TextStyle&) const = default;
};

// Turns text into a picture; installed by the backend. Labels without one have no size
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // An autoreleased texture, or null for empty text or a font that does not open (logged).
    // Its size in picture units is the text's box at the style's size; its texels are scale
    // times as many each way where scale is above 1, the glyphs drawn at that size
    virtual Texture* rasterize(const std::string& text, const TextStyle& style, float scale) = 0;

    static TextRasterizer* get();
    static void set(TextRasterizer* rasterizer);
    // Texels a unit labels are rasterised at: the frame's pixels a design unit, never under 1
    // (a smaller frame shrinks text with every other picture)
    static float scale();
    static void setScale(float scale);
};

}  // namespace engine

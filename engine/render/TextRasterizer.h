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
    // An autoreleased texture, or null for empty text or a font that does not open (logged)
    virtual Texture* rasterize(const std::string& text, const TextStyle& style) = 0;

    static TextRasterizer* get();
    static void set(TextRasterizer* rasterizer);
};

}  // namespace engine

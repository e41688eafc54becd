#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Text in a TrueType font. The installed rasterizer turns it into a picture when the label is
// drawn or measured after a change of text, style or the frame's scale (TextRasterizer::scale),
// once per change; the picture's size is the label's content size (zero while no rasterizer is
// installed), the same at every scale
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text) { text_ = text; }
    const std::string& getString() const { return text_; }
    const TextStyle& getTextStyle() const { return style_; }
    const std::string& getFontFile() const { return style_.fontFile; }
    float getFontSize() const { return style_.fontSize; }

    void setTextColor(const Color4B& color) { style_.textColor = color; }
    const Color4B& getTextColor() const { return style_.textColor; }
    // The blur radius is accepted for compatibility; shadows are drawn sharp
    void enableShadow(const Color4B& color = {0, 0, 0, 255}, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableBold() { style_.bold = true; }
    void enableItalics() { style_.italic = true; }

    void setAlignment(TextHAlignment hAlignment) { style_.hAlign = hAlignment; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { style_.hAlign = hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { style_.vAlign = vAlignment; }
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }
    // 0 x 0: as large as the text
    void setDimensions(float width, float height) { style_.dimensions = Size(width, height); }
    const Size& getDimensions() const { return style_.dimensions; }

    // Measuring makes the picture first, so the size is the current text's
    const Size& getContentSize() const override;
    // The current picture, made now if the text or style changed; null for empty text
    Texture* getTexture() const;

    void visit(DrawQueue& queue, const Mat4& parentMatrix, const Color4F& parentColor) override;
    void draw(DrawContext& context, const DrawItem& item) override;

private:
    Label() = default;
    void refreshTexture();

    std::string text_;
    TextStyle style_;
    RefPtr<Texture> texture_;
    // What the current picture shows
    bool rasterized_ = false;
    std::string rasterizedText_;
    TextStyle rasterizedStyle_;
    float rasterizedScale_ = 1;
};

}  // namespace engine

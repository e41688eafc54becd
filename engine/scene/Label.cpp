#include "engine/scene/Label.h"

#include "engine/render/Texture.h"
#include "engine/scene/TextureDrawing.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new Label;
    label->setAnchorPoint({0.5f, 0.5f});
    label->text_ = text;
    label->style_.fontFile = fontFile;
    label->style_.fontSize = fontSize;
    label->style_.dimensions = dimensions;
    label->style_.hAlign = hAlignment;
    label->style_.vAlign = vAlignment;
    label->autorelease();
    return label;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int /*blurRadius*/) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = Vec2(offset.width, offset.height);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    style_.hAlign = hAlignment;
    style_.vAlign = vAlignment;
}

void Label::refreshTexture() {
    const float scale = TextRasterizer::scale();
    if (rasterized_ && text_ == rasterizedText_ && style_ == rasterizedStyle_ &&
        scale == rasterizedScale_)
        return;
    TextRasterizer* rasterizer = TextRasterizer::get();
    if (text_.empty()) {
        texture_ = nullptr;
    } else if (rasterizer) {
        texture_ = rasterizer->rasterize(text_, style_, scale);
    } else {
        // Without a rasterizer nothing is recorded, so one installed later still draws the text
        texture_ = nullptr;
        setContentSize(Size());
        return;
    }
    rasterized_ = true;
    rasterizedText_ = text_;
    rasterizedStyle_ = style_;
    rasterizedScale_ = scale;
    setContentSize(texture_ ? texture_->getContentSize() : Size());
}

const Size& Label::getContentSize() const {
    // The picture is a cache of the text; making it does not change what the label is
    const_cast<Label*>(this)->refreshTexture();
    return contentSize_;
}

Texture* Label::getTexture() const {
    const_cast<Label*>(this)->refreshTexture();
    return texture_.get();
}

void Label::visit(DrawQueue& queue, const Mat4& parentMatrix, const Color4F& parentColor) {
    // Before the transform is taken: the anchor depends on the picture's size
    if (visible_) refreshTexture();
    Node::visit(queue, parentMatrix, parentColor);
}

void Label::draw(DrawContext& context, const DrawItem& item) {
    drawWholeTexture(context, texture_.get(), item, contentSize_);
}

}  // namespace engine

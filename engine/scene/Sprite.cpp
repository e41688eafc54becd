/*
 * Shows a rectangle of a texture as one quad. Each way of setting a picture ends in the texture
 * overload of setTexture, which resets the rectangle to the whole texture, and setTextureRect in
 * turn sets the content size. The sprite holds its own reference to the texture, by hand, until it
 * is replaced or the sprite is destroyed.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createWith<Sprite>(&Sprite::initWithFile, file);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWith<Sprite>(&Sprite::initWithTexture, texture);
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance()->addImage(file));
}

void Sprite::setTexture(Texture* texture) {
    // Retained before the old one is released, so setting the same texture again cannot drop its
    // last reference in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    Size size = texture_ ? texture_->getContentSize() : Size();
    setTextureRect(Rect(0, 0, size.width, size.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawContext& context, const DrawItem& item) {
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    // Texture coordinates come from the rectangle and the quad from the content size, so a content
    // size set afterwards stretches the picture. In a texture 256 wide, a rectangle from 64 to 192
    // gives 0.25 and 0.75.
    float u0 = textureRect_.getMinX() / tw, u1 = textureRect_.getMaxX() / tw;
    float v0 = textureRect_.getMinY() / th, v1 = textureRect_.getMaxY() / th;
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    Color4B color = DrawContext::toColor4B(item.color);
    if (color.a == 0) return;
    context.addQuad(texture_, blend_, item.matrix,
                    Rect(0, 0, contentSize_.width, contentSize_.height), u0, v0, u1, v1, color);
}

}  // namespace engine

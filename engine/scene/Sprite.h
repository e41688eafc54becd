#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A picture from a file through the texture cache; its content size is the picture's size
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    ~Sprite() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithFile(const std::string& file);
    [[nodiscard]] bool initWithTexture(Texture* texture);

    // Swaps the picture and takes its size
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    // The part of the texture shown, in its pixels (origin top-left)
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawContext& context, const DrawItem& item) override;

protected:
    Texture* texture_ = nullptr;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine

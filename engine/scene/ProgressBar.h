#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows part of a sprite's picture: a bar that grows from the midpoint along the axes of the
// change rate, or a sweep that turns clockwise from twelve o'clock about the midpoint. Both work
// in fractions of the picture, so an eighth of a turn ends at a corner whatever its shape. The
// sprite is held, not added as a child; its picture and size are the bar's
class ProgressBar : public Node {
public:
    enum class Type { Bar, Radial };

    static ProgressBar* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100; NaN counts as 0
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // In fractions of the picture, each clamped to 0..1
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // 1 along an axis the bar grows on, 0 along one it always fills; each clamped to 0..1
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The part of the picture shown by a bar, in fractions of the picture (origin bottom-left)
    Rect getVisibleBarFraction() const;

    void draw(DrawContext& context, const DrawItem& item) override;

private:
    ProgressBar() = default;
    void drawBar(DrawContext& context, const Mat4& matrix, Color4B color);
    void drawRadial(DrawContext& context, const Mat4& matrix, Color4B color);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

}  // namespace engine

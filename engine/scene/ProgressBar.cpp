/*
 * Draws part of a sprite's picture as a progress display. Setters only store clamped state; draw
 * reads it afresh, mixes the colours and hands over to the bar or the radial path. Both paths work
 * in fractions of the picture with y up, and turn them into content-size positions and texture
 * coordinates only at the end. The sprite supplies the texture, rectangle, flips, blend mode and
 * tint, but is never drawn itself.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

namespace {

float clampUnit(float v) {
    // NaN is caught first because std::clamp would pass it through, its comparisons all being
    // false.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Angle of p seen from m, clockwise from straight up, in [0, 2 pi)
float clockwiseAngle(Vec2 m, Vec2 p) {
    // The x difference goes first, which makes straight up zero and clockwise positive. From the
    // centre, (1, 1) gives pi/4, while (0, 1) gives -pi/4 and is lifted to 7 pi/4.
    float a = std::atan2(p.x - m.x, p.y - m.y);
    return a < 0 ? a + 2 * std::numbers::pi_v<float> : a;
}

// Where the ray from m at the clockwise angle leaves the unit square
Vec2 exitPoint(Vec2 m, float angle) {
    // Sine goes to x and cosine to y to match clockwiseAngle. The nearest wall the ray heads for
    // sets t; with m in the square, t is not negative. From the centre at pi/4, both walls give t
    // of about 0.707 and the exit is (1, 1).
    Vec2 d(std::sin(angle), std::cos(angle));
    // A direction this close to parallel with a wall skips that wall, which avoids dividing by
    // nearly zero.
    constexpr float kParallel = 1e-6f;
    float t = std::numeric_limits<float>::max();
    if (d.x > kParallel) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -kParallel) t = std::min(t, -m.x / d.x);
    if (d.y > kParallel) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -kParallel) t = std::min(t, -m.y / d.y);
    return {m.x + d.x * t, m.y + d.y * t};
}

// Texture coordinates of a point given in fractions of the picture, y up
struct PictureUv {
    float left, right, bottom, top;

    // Needs a sprite with a texture; draw checks both before either path gets here. For a texture
    // 200 pixels wide and a rectangle from 50 to 150, left is 0.25 and right 0.75.
    explicit PictureUv(const Sprite& sprite) {
        const Texture* texture = sprite.getTexture();
        float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        const Rect& r = sprite.getTextureRect();
        left = r.getMinX() / tw;
        right = r.getMaxX() / tw;
        top = r.getMinY() / th;
        bottom = r.getMaxY() / th;
        // Swapping the ends mirrors the picture but not the fill: the shape is worked out in
        // unflipped fractions, and only the lookup through u and v is reversed.
        if (sprite.isFlippedX()) std::swap(left, right);
        if (sprite.isFlippedY()) std::swap(top, bottom);
    }
    float u(float fx) const { return left + (right - left) * fx; }
    float v(float fy) const { return bottom + (top - bottom) * fy; }
};

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar;
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setSprite(sprite);
    bar->autorelease();
    return bar;
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken only here, so a later change to the sprite's size needs another call. No
    // sprite gives an empty size, and draw then shows nothing.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {clampUnit(midpoint.x), clampUnit(midpoint.y)};
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = {clampUnit(rate.x), clampUnit(rate.y)};
}

Rect ProgressBar::getVisibleBarFraction() const {
    float alpha = percentage_ / 100;
    // Per axis: the extent shown, centred on the midpoint and pushed back inside the picture
    auto axis = [alpha](float mid, float rate, float& lo, float& hi) {
        // The share (1 - rate) always shows and the rest grows with the percentage. At 25 percent
        // and rate 1, a midpoint of 0.5 shows 0.375 to 0.625; a midpoint of 0 starts as -0.125 to
        // 0.125 and is shifted to 0 to 0.25. The extent is at most 1, so the shift keeps its
        // length and still fits.
        float extent = (1 - rate) + rate * alpha;
        lo = mid - extent / 2;
        hi = mid + extent / 2;
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
        if (hi > 1) {
            lo -= hi - 1;
            hi = 1;
        }
    };
    float x0, x1, y0, y1;
    axis(midpoint_.x, barChangeRate_.x, x0, x1);
    axis(midpoint_.y, barChangeRate_.y, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressBar::draw(DrawContext& context, const DrawItem& item) {
    if (!sprite_ || !sprite_->getTexture() || contentSize_.width <= 0 || contentSize_.height <= 0)
        return;
    // The sprite is not in the tree, so its own colour and opacity have to be multiplied in here.
    Color4F tint = Color4F::from(sprite_->getColor(), sprite_->getOpacity());
    Color4B color = DrawContext::toColor4B(item.color * tint);
    if (color.a == 0) return;
    if (type_ == Type::Bar)
        drawBar(context, item.matrix, color);
    else
        drawRadial(context, item.matrix, color);
}

void ProgressBar::drawBar(DrawContext& context, const Mat4& matrix, Color4B color) {
    Rect f = getVisibleBarFraction();
    // Happens at 0 percent when either axis has a rate of 1.
    if (f.size.width <= 0 || f.size.height <= 0) return;
    PictureUv uv(*sprite_);
    float w = contentSize_.width, h = contentSize_.height;
    // The v of the upper edge goes before that of the lower one, the same top-first order that
    // Sprite::draw uses.
    context.addQuad(sprite_->getTexture(), sprite_->getBlendMode(), matrix,
                    Rect(f.getMinX() * w, f.getMinY() * h, f.size.width * w, f.size.height * h),
                    uv.u(f.getMinX()), uv.v(f.getMaxY()), uv.u(f.getMaxX()), uv.v(f.getMinY()),
                    color);
}

void ProgressBar::drawRadial(DrawContext& context, const Mat4& matrix, Color4B color) {
    if (percentage_ <= 0) return;
    PictureUv uv(*sprite_);
    // A full sweep is the whole picture, so a single quad does the work of the fan.
    if (percentage_ >= 100) {
        context.addQuad(sprite_->getTexture(), sprite_->getBlendMode(), matrix,
                        Rect(0, 0, contentSize_.width, contentSize_.height), uv.u(0), uv.v(1),
                        uv.u(1), uv.v(0), color);
        return;
    }
    // A fan about the midpoint: up to the top edge, the corners passed so far, the sweep's end
    float sweep = percentage_ / 100 * 2 * std::numbers::pi_v<float>;
    Vec2 m = midpoint_;
    std::vector<Vec2> outline = {m, {m.x, 1}};
    // The corners are listed clockwise from the top right, so those kept are already in sweep
    // order. At 40 percent from the centre the sweep is 144 degrees: the corners at 45 and 135 are
    // kept, those at 225 and 315 are not, and the sweep ends on the bottom edge at about (0.86,
    // 0).
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float angle = clockwiseAngle(m, corner);
        // A corner straight above the midpoint is where the sweep starts
        if (angle > 0 && angle < sweep) outline.push_back(corner);
    }
    outline.push_back(exitPoint(m, sweep));

    std::vector<Vertex> vertices;
    for (Vec2 f : outline) {
        Vec2 p = context.project(matrix, f.x * contentSize_.width, f.y * contentSize_.height);
        vertices.push_back({p.x, p.y, color, uv.u(f.x), uv.v(f.y)});
    }
    std::vector<int> indices;
    // Every triangle shares the midpoint, vertex 0. The five points of the 40 percent case give
    // (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < int(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    context.list().addTriangles(sprite_->getTexture(), sprite_->getBlendMode(), vertices.data(),
                                vertices.size(), indices.data(), indices.size());
}

}  // namespace engine

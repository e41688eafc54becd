/*
 * Shows one of three pictures and reports touches to one callback. A touch the listener passes on
 * is tested against the button's content, updates highlighted_ and then reaches the callback
 * through notify; drawing reads the same flags in getCurrentTexture to pick the picture. The
 * listener is made in init, so init must run before the touch setters, which use listener_ without
 * a check.
 */
#include "engine/scene/Button.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeVisibility.h"
#include "engine/scene/TextureDrawing.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* button = engine::create<Button>();
    if (button) button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    setAnchorPoint({0.5f, 0.5f});
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void Button::loadInto(RefPtr<Texture>& slot, const std::string& file) {
    slot = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

// The normal picture alone sets the content size, and with it the touch area and the size the
// other pictures are stretched to. With no picture the size is zero.
void Button::loadTextureNormal(const std::string& file) {
    loadInto(normal_, file);
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void Button::loadTexturePressed(const std::string& file) {
    loadInto(pressed_, file);
}

void Button::loadTextureDisabled(const std::string& file) {
    loadInto(disabled_, file);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Overwrites an earlier setBright, so a dim but enabled button needs setBright(false) after
    // this call.
    bright_ = enabled;
}

void Button::setTouchEnabled(bool enabled) {
    listener_->setEnabled(enabled);
}

bool Button::isTouchEnabled() const {
    return listener_->isEnabled();
}

void Button::setSwallowTouches(bool swallow) {
    listener_->setSwallowTouches(swallow);
}

bool Button::isSwallowTouches() const {
    return listener_->isSwallowTouches();
}

bool Button::hitTest(const Vec2& worldPoint) const {
    Rect content(0, 0, contentSize_.width, contentSize_.height);
    // Testing in node space takes in scale and rotation: unrotated at a total scale of 0.5, a
    // point 90 right of the left edge is at x = 180, inside a width of 200.
    return content.containsPoint(convertToNodeSpace(worldPoint));
}

Texture* Button::getCurrentTexture() const {
    // A button that is not bright never shows the pressed picture, even under a finger.
    if (!bright_) return disabled_ ? disabled_.get() : normal_.get();
    if (highlighted_ && pressed_) return pressed_.get();
    return normal_.get();
}

void Button::notify(TouchEventType type) {
    if (!callback_) return;
    // The handler may remove the button or replace its own handler
    RefPtr<Button> keep(this);
    // A copy, since assigning callback_ during the call would destroy the function being run.
    TouchEventCallback callback = callback_;
    callback(this, type);
}

bool Button::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !isVisibleWithAncestors(this) || !hitTest(touch->getLocation())) return false;
    highlighted_ = true;
    notify(TouchEventType::Began);
    return true;
}

void Button::onTouchMoved(Touch* touch, Event*) {
    highlighted_ = hitTest(touch->getLocation());
    notify(TouchEventType::Moved);
}

void Button::onTouchEnded(Touch* touch, Event*) {
    bool inside = hitTest(touch->getLocation());
    // Cleared before notify, so the handler already finds the button released.
    highlighted_ = false;
    notify(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::onTouchCancelled(Touch*, Event*) {
    highlighted_ = false;
    notify(TouchEventType::Canceled);
}

void Button::draw(DrawContext& context, const DrawItem& item) {
    drawWholeTexture(context, getCurrentTexture(), item, contentSize_);
}

}  // namespace engine

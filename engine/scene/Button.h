#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Texture;
class Touch;

// A push button with a normal, a pressed and a disabled picture, each stretched over the
// normal picture's size. A touch that begins on a visible, enabled button is swallowed; the
// listener hears began, a moved for every move and, as the finger lifts, ended when it lifts
// over the button or canceled when it lifts elsewhere
class Button : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Empty names mean no such picture: the normal one shows instead
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    [[nodiscard]] bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);

    void addTouchEventListener(TouchEventCallback callback) { callback_ = std::move(callback); }

    // A disabled button takes no touches and shows its disabled look
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: the disabled picture, whatever the enabled state
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // Pressed: a touch is down on the button
    bool isHighlighted() const { return highlighted_; }

    // Whether the design-space point falls on the button's content
    bool hitTest(const Vec2& worldPoint) const;
    // The picture drawn now
    Texture* getCurrentTexture() const;

    void draw(DrawContext& context, const DrawItem& item) override;

private:
    friend class engine::RefFactory;
    Button() = default;
    void loadInto(RefPtr<Texture>& slot, const std::string& file);
    void notify(TouchEventType type);

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    RefPtr<Texture> normal_;
    RefPtr<Texture> pressed_;
    RefPtr<Texture> disabled_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchEventCallback callback_;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
};

}  // namespace engine

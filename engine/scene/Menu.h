#pragma once

#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Event;
class Touch;

// Holds menu items and takes the touches that land on them. It sits at the window's centre
// with its bottom-left corner, so item positions are offsets from the centre. A touch that
// begins on an enabled, visible item is swallowed and selects it; moving off unselects it and
// lifting the finger over it activates it
class Menu : public Layer {
public:
    static Menu* create() { return create(std::vector<MenuItem*>{}); }
    // Items up to the first null, so a list may end with nullptr
    template <typename... More>
    static Menu* create(MenuItem* item, More... more) {
        static_assert((std::is_convertible_v<More, MenuItem*> && ...));
        return create(std::vector<MenuItem*>{item, static_cast<MenuItem*>(more)...});
    }
    static Menu* create(const std::vector<MenuItem*>& items);

    // A disabled menu takes no touches
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    friend class engine::RefFactory;
    Menu() = default;
    [[nodiscard]] bool initWithItems(const std::vector<MenuItem*>& items);
    // The top-most enabled, visible item under the touch
    MenuItem* itemForTouch(const Touch* touch) const;
    // Selects the item under the touch instead of the one selected so far
    void trackTouch(const Touch* touch);

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
};

}  // namespace engine

/*
 * Routes a touch to at most one item at a time, held in selectedItem_. A touch that begins on an
 * item selects it, each move or lift looks again at what is under the finger, and a lift activates
 * the item found there. A cancelled touch only unselects.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/scene/NodeVisibility.h"

namespace engine {

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createWith<Menu>(&Menu::initWithItems, items);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    // Layer ignores the anchor for position, so in an 800 x 600 window the menu's own origin lands
    // at (400, 300) and an item at (0, 0) sits in the centre.
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items) {
        if (!item) break;
        addChild(item);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 point = convertToNodeSpace(touch->getLocation());
    const std::vector<Node*>& children = getChildren();
    // Children are sorted back to front, so the reverse walk meets the top-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->getBoundingBox().containsPoint(point))
            return item;
    }
    return nullptr;
}

void Menu::trackTouch(const Touch* touch) {
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (current) current->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While an item is selected, a second finger is refused.
    if (!enabled_ || selectedItem_ || !isVisibleWithAncestors(this)) return false;
    trackTouch(touch);
    return selectedItem_.get() != nullptr;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    trackTouch(touch);
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    // Where the finger lifts decides, whatever the last move said
    trackTouch(touch);
    RefPtr<MenuItem> item = selectedItem_;
    // Emptied before the callback runs, so a callback that reaches back finds no selection; the
    // local reference keeps the item alive meanwhile.
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) item->unselected();
}

}  // namespace engine

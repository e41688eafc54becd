#include "game/GameLayer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"

using namespace engine;

// Only builds the listener; it receives nothing until it is registered, as listenToTouches does.
// The lambdas call virtual members through this, so a subclass's override runs, and the layer must
// outlive the listener.
EventListenerTouchOneByOne* GameLayer::makeTouchListener(bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return listener;
}

EventListenerTouchOneByOne* GameLayer::listenToTouches(bool swallow) {
    EventListenerTouchOneByOne* listener = makeTouchListener(swallow);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return listener;
}

void GameLayer::listenToKeys() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Goes through the layer's own transform, so the point still matches its children when the layer
// is scaled.
Vec2 GameLayer::touchLocation(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Sprite* addSprite(Node* parent, const char* file, Vec2 position, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// Takes twice the given seconds and ends at scale 1, whatever the scale was before.
Action* pressFeedback(float down, float seconds) {
    return Sequence::create(ScaleTo::create(seconds, down), ScaleTo::create(seconds, 1.0f),
                            nullptr);
}

void logScreenNotStarted(const std::type_info& screen) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(screen.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : screen.name();
    log("%s did not start: its init() returned false; the scene is left empty", name.c_str());
}

#pragma once

#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Action;
class Sprite;
}  // namespace engine

// A screen: a layer whose touch and key handlers are virtual members, registered the way every
// screen of the game does it (one-by-one touches and key releases, scene-graph priority)
class GameLayer : public engine::Layer {
public:
    virtual bool onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }
    virtual void onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    virtual void onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    // The platform took the touch away (a trip to the background, a scene change): a screen
    // that acts on a lift does nothing, one that holds something lets it go
    virtual void onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    virtual void onKeyReleased(engine::KeyCode /*key*/, engine::Event* /*event*/) {}

protected:
    // Bound to this layer's handlers and registered at once
    engine::EventListenerTouchOneByOne* listenToTouches(bool swallow);
    engine::EventListenerTouchOneByOne* makeTouchListener(bool swallow);
    void listenToKeys();
    // The touch in this layer's coordinates
    engine::Vec2 touchLocation(const engine::Touch* touch) const;
};

// A sprite from a picture file, added to the parent at the position
engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 position, int z = 0);
// Scale down and back: a button's press feedback
engine::Action* pressFeedback(float down, float seconds);

// The screen layer of the scene, by default the running one, if it is a T
template <typename T>
T* screen(const engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

// One log line naming the screen whose init refused, so an empty scene has a cause to read
void logScreenNotStarted(const std::type_info& screen);

// A new scene holding a new screen; left empty, and said so, when the screen does not start
template <typename T>
engine::Scene* sceneWithScreen() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = engine::create<T>())
        scene->addChild(layer);
    else
        logScreenNotStarted(typeid(T));
    return scene;
}

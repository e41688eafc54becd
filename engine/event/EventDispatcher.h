#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;

// Delivers touches and keys to listeners. Fixed priorities below 0 come first, then scene-graph
// listeners in reverse draw order (the node drawn on top first, global z included), then fixed
// priorities above 0. One touch at a time: further fingers are ignored while one is down
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Touch input in design units; view points are window pixels for the record
    void dispatchTouchBegan(int id, Vec2 location, Vec2 locationInView);
    void dispatchTouchMoved(int id, Vec2 location, Vec2 locationInView);
    void dispatchTouchEnded(int id, Vec2 location, Vec2 locationInView) {
        endTouch(id, location, locationInView, false);
    }
    void dispatchTouchCancelled(int id, Vec2 location, Vec2 locationInView) {
        endTouch(id, location, locationInView, true);
    }
    void dispatchKeyPressed(KeyCode key) { dispatchKey(key, true); }
    void dispatchKeyReleased(KeyCode key) { dispatchKey(key, false); }
    // Ends the touch in progress as cancelled (the app goes to the background, the scene
    // changes): its claiming listeners get their cancel handler
    void cancelActiveTouch();
    bool hasActiveTouch() const { return activeTouch_.get() != nullptr; }

private:
    void add(EventListener* listener);
    bool takesNewInput() const;
    void dispatchKey(KeyCode key, bool pressed);
    std::vector<EventListener*> ordered(EventListener::Type type) const;
    bool isDeliverable(const EventListener* listener) const;
    void endTouch(int id, Vec2 location, Vec2 locationInView, bool cancelled);
    void finishTouch(bool cancelled, Vec2 location, Vec2 locationInView);
    void sweep();

    std::vector<EventListener*> listeners_;
    std::vector<EventListener*> claimed_;
    RefPtr<Touch> activeTouch_;
    uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine

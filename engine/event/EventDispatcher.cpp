/*
 * Keeps the registered listeners and hands touches and keys to those that may receive them at that
 * moment. A touch is first offered to the touch listeners in order; those that accept it go into
 * claimed_, and its moves and end reach that list alone until finishTouch empties it. Handlers may
 * remove listeners, end the touch or dispatch again, so removal just clears registered_, and sweep
 * drops the listener once dispatching_ is back at zero.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

Node* rootOf(Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) l->release();
}

// Holds a reference, so the caller need not keep the listener alive. A listener already registered
// keeps its order_ and gains no second reference, though the calling method has by then updated
// its node or priority.
void EventDispatcher::add(EventListener* listener) {
    if (!listener || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener put on a node that is not running starts paused and hears nothing until
    // resumeEventListenersForTarget is called for that node.
    listener->paused_ = !node->isRunning();
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    // claimed_ holds plain pointers without a reference, so the entry must go before sweep can
    // release the listener.
    std::erase(claimed_, listener);
    sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_)
        if (l->node_ == node) {
            l->registered_ = false;
            std::erase(claimed_, l);
        }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    sweep();
}

// A touch in progress ends here without its cancel handlers being called; its later moves and end
// find no active touch and are ignored.
void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_) l->registered_ = false;
    claimed_.clear();
    activeTouch_ = nullptr;
    sweep();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (EventListener* l : listeners_)
        if (l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (EventListener* l : listeners_)
        if (l->node_ == node) l->paused_ = false;
}

bool EventDispatcher::isDeliverable(const EventListener* l) const {
    // registered_ is tested before node_ is followed: a removed listener keeps its node pointer
    // until sweep, and the node may be gone by then.
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    if (!l->node_) return true;
    Scene* running = Director::getInstance()->getRunningScene();
    return l->node_->isRunning() && running && rootOf(l->node_) == running;
}

// Fixed priorities 10, -1, 2 and -5, with node A drawn before node B, come out as -5, -1, B, A, 2,
// 10.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (l->type_ != type || !isDeliverable(l)) continue;
        if (l->node_)
            graph.push_back(l);
        else
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        // Draw order of the running scene, global z included; the top-most node listens first
        std::vector<Node*> nodes;
        Director::getInstance()->getRunningScene()->collectSceneOrder(nodes);
        // Stable, so equal global z keeps scene order: A at 0, B at 1 and C at 0 become A, C, B
        // with ranks 0, 1, 2, and their listeners hear in the order B, C, A.
        std::stable_sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
            return a->getGlobalZOrder() < b->getGlobalZOrder();
        });
        std::unordered_map<const Node*, size_t> rank;
        for (size_t i = 0; i < nodes.size(); ++i) rank[nodes[i]] = i;
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const EventListener* a, const EventListener* b) {
                             size_t ra = rank[a->node_], rb = rank[b->node_];
                             if (ra != rb) return ra > rb;
                             return a->order_ < b->order_;
                         });
    }
    std::vector<EventListener*> out;
    out.reserve(before.size() + graph.size() + after.size());
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

// A screen that asked to be replaced is gone for the child: it takes no new touch or key, which
// could open something on it that the next screen would never close
bool EventDispatcher::takesNewInput() const {
    Director* director = Director::getInstance();
    const bool leaving = director->hasPendingScene() && director->getRunningScene();
    return enabled_ && !director->isInTransition() && !leaving;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location, Vec2 locationInView) {
    if (activeTouch_ || !takesNewInput()) return;
    activeTouch_ = Touch::create(id, location, locationInView);
    // A began handler that ended its touch and still returned true leaves a claim behind; it must
    // not carry over to this touch.
    claimed_.clear();
    ++dispatching_;
    Event event;
    for (EventListener* l : ordered(EventListener::Type::TouchOneByOne)) {
        if (!isDeliverable(l)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l);
        if (!touchListener->onTouchBegan) continue;
        RefPtr<EventListener> keep(l);
        // The began handler may have ended the touch (a scene change cancels it)
        Touch* touch = activeTouch_.get();
        if (!touch) break;
        if (touchListener->onTouchBegan(touch, &event)) {
            // A listener removed during its own handler is not added, as nothing would take its
            // plain pointer out of claimed_ before sweep releases it.
            if (l->registered_) claimed_.push_back(l);
            if (touchListener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location, Vec2 locationInView) {
    if (!enabled_ || !activeTouch_ || activeTouch_->getId() != id) return;
    if (Director::getInstance()->isInTransition()) return;
    activeTouch_->moveTo(location, locationInView);
    // The local reference and the copied list keep the loop valid when a handler cancels the touch
    // or removes a listener, both of which change the members.
    RefPtr<Touch> touch = activeTouch_;
    std::vector<EventListener*> targets = claimed_;
    ++dispatching_;
    Event event;
    for (EventListener* l : targets) {
        if (!isDeliverable(l)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l);
        RefPtr<EventListener> keep(l);
        if (touchListener->onTouchMoved) touchListener->onTouchMoved(touch.get(), &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    sweep();
}

// Needs an active touch on entry. The members are cleared before the handlers run, so a handler
// that calls cancelActiveTouch finds nothing to end a second time.
void EventDispatcher::finishTouch(bool cancelled, Vec2 location, Vec2 locationInView) {
    RefPtr<Touch> touch = activeTouch_;
    touch->moveTo(location, locationInView);
    std::vector<EventListener*> targets;
    targets.swap(claimed_);
    activeTouch_ = nullptr;
    ++dispatching_;
    Event event;
    for (EventListener* l : targets) {
        if (!isDeliverable(l)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l);
        RefPtr<EventListener> keep(l);
        auto& handler = cancelled ? touchListener->onTouchCancelled : touchListener->onTouchEnded;
        if (handler) handler(touch.get(), &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::endTouch(int id, Vec2 location, Vec2 locationInView, bool cancelled) {
    if (!activeTouch_ || activeTouch_->getId() != id) return;
    // An end that arrives while input is off or a transition runs becomes a cancel at the last
    // known position; the given location is dropped.
    if (!enabled_ || Director::getInstance()->isInTransition()) {
        cancelActiveTouch();
        return;
    }
    finishTouch(cancelled, location, locationInView);
}

void EventDispatcher::cancelActiveTouch() {
    if (!activeTouch_) return;
    // The listeners that hold the touch hear that it is over, where it last was
    finishTouch(true, activeTouch_->getLocation(), activeTouch_->getLocationInView());
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!takesNewInput()) return;
    ++dispatching_;
    Event event;
    for (EventListener* l : ordered(EventListener::Type::Keyboard)) {
        if (!isDeliverable(l)) continue;
        auto* keyListener = static_cast<EventListenerKeyboard*>(l);
        RefPtr<EventListener> keep(l);
        auto& handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::sweep() {
    // Waiting for the outermost dispatch keeps the plain pointers in the loops above valid; a
    // nested dispatch raises the count to 2 and back to 1.
    if (dispatching_ > 0) return;
    std::vector<EventListener*> gone;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->registered_) return false;
        gone.push_back(l);
        return true;
    });
    // Released once the list is consistent again, as a release may destroy the listener and what
    // its handlers captured. node_ is cleared because another owner may keep the listener longer
    // than the node lives.
    for (EventListener* l : gone) {
        l->node_ = nullptr;
        l->release();
    }
}

}  // namespace engine

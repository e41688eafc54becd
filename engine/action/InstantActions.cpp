/*
 * Builds the instant actions and carries out their effects in update, which ignores the progress
 * passed in. Nothing records that an effect has happened, so each update call acts again and the
 * caller decides how often that is.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc;
    action->function_ = function;
    return autoreleased(action);
}

void CallFunc::update(float) {
    // Calling an empty std::function throws, so an action made without a function does nothing.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = new CallFuncN;
    action->function_ = function;
    return autoreleased(action);
}

void CallFuncN::update(float) {
    if (function_ && target_) function_(target_);
}

Show* Show::create() {
    return autoreleased(new Show);
}

ActionInstant* Show::reverse() const {
    // A reversed sequence therefore hides the node where the original showed it.
    return Hide::create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide);
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf;
    action->cleanup_ = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    // Keep this last: removing the node can stop the very action that is running here.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place;
    action->position_ = position;
    return autoreleased(action);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine

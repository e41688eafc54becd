#include "engine/action/ActionRotate.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo;
    action->initWithDuration(duration);
    action->degrees_ = degrees;
    action->autorelease();
    return action;
}

RotateTo* RotateTo::clone() const {
    return create(duration_, degrees_);
}

void RotateTo::startWithTarget(Node* target) {
    PropertyTween::startWithTarget(target);
    // Start from the angle equal to the current one (modulo a turn) that lies within half a
    // turn of the end
    float turn = std::remainder(end_ - start_, 360.0f);
    start_ = end_ - turn;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy;
    action->initWithDuration(duration);
    action->degrees_ = degrees;
    action->autorelease();
    return action;
}

RotateBy* RotateBy::clone() const {
    return create(duration_, degrees_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

}  // namespace engine

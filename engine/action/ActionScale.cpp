/*
 * Builds the two scale tweens and their copies as autoreleased objects; PropertyTween does the
 * scaling later, asking endFrom for the end once the node's own scale is known.
 */
#include "engine/action/ActionScale.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo;
    action->initWithDuration(duration);
    action->scale_ = {scaleX, scaleY};
    action->autorelease();
    return action;
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, scale_.x, scale_.y);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy;
    action->initWithDuration(duration);
    action->factor_ = {factorX, factorY};
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, factor_.x, factor_.y);
}

ScaleBy* ScaleBy::reverse() const {
    // Factors 2 and 4 become 0.5 and 0.25.
    return create(duration_, 1 / factor_.x, 1 / factor_.y);
}

}  // namespace engine

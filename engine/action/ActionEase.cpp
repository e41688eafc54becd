/*
 * Maps linear progress to eased progress and ties an ease to the action it wraps. The ease runs on
 * its own clock, set to the inner action's duration, and drives the inner action through update()
 * with the bent progress rather than through advance(). Starting and stopping are passed on to the
 * inner action.
 */
#include "engine/action/ActionEase.h"

#include "engine/action/Easing.h"

namespace engine {

// Only the rated and elastic curves read the parameter; the others ignore it.
float easeProgress(EaseCurve curve, float progress, float parameter) {
    switch (curve) {
        case EaseCurve::In:
            return easing::easeIn(progress, parameter);
        case EaseCurve::Out:
            return easing::easeOut(progress, parameter);
        case EaseCurve::InOut:
            return easing::easeInOut(progress, parameter);
        case EaseCurve::SineIn:
            return easing::sineEaseIn(progress);
        case EaseCurve::SineOut:
            return easing::sineEaseOut(progress);
        case EaseCurve::SineInOut:
            return easing::sineEaseInOut(progress);
        case EaseCurve::BackIn:
            return easing::backEaseIn(progress);
        case EaseCurve::BackOut:
            return easing::backEaseOut(progress);
        case EaseCurve::BackInOut:
            return easing::backEaseInOut(progress);
        case EaseCurve::BounceIn:
            return easing::bounceEaseIn(progress);
        case EaseCurve::BounceOut:
            return easing::bounceEaseOut(progress);
        case EaseCurve::BounceInOut:
            return easing::bounceEaseInOut(progress);
        case EaseCurve::ElasticIn:
            return easing::elasticEaseIn(progress, parameter);
        case EaseCurve::ElasticOut:
            return easing::elasticEaseOut(progress, parameter);
        case EaseCurve::ElasticInOut:
            return easing::elasticEaseInOut(progress, parameter);
    }
    // Reached only by a value outside the enumerators; its progress stays linear.
    return progress;
}

// The action must not be null; make() checks that before calling. The duration is copied once, so
// changing the inner action's duration later does not reach the ease. The retain() is paired with
// the release() in the destructor.
bool ActionEase::initWithAction(ActionInterval* action, float parameter) {
    initWithDuration(action->getDuration());
    action->retain();
    inner_ = action;
    parameter_ = parameter;
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Only a running ease stops its action, so stopping twice stops it once
    if (target_) inner_->stop();
    // Comes last because it clears target_, which the check above reads.
    ActionInterval::stop();
}

}  // namespace engine

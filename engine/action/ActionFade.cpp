/*
 * Builds the opacity fades. FadeIn and FadeOut are a FadeTo with a fixed end of 255 or 0, and each
 * reverses into the other over the same duration.
 */
#include "engine/action/ActionFade.h"

namespace engine {

bool FadeTo::initWithOpacity(float duration, uint8_t opacity) {
    initWithDuration(duration);
    opacity_ = opacity;
    return true;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo;
    action->initWithOpacity(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo* FadeTo::clone() const {
    return create(duration_, opacity_);
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn;
    action->initWithOpacity(duration, 255);
    action->autorelease();
    return action;
}

// Overridden so the copy stays a FadeIn; FadeTo's clone would give a plain FadeTo, whose reverse()
// is null.
FadeIn* FadeIn::clone() const {
    return create(duration_);
}

// The reverse ends at 0 whatever opacity this fade began from, even if that was 100.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut;
    action->initWithOpacity(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine

/*
 * Maps an action's progress to a frame of an Animation and puts that texture on the target sprite.
 * startWithTarget must run before update, as it finds the sprite and saves its look; stop restores
 * that look if the animation asks for it, then lets go of the sprite.
 */
#include "engine/scene/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* animate = new Animate(animation);
    animate->autorelease();
    return animate;
}

// The duration is fixed here, while frameAt reads the delay anew each time, so changing the
// animation's delay later shifts frames without changing the length.
Animate::Animate(Animation* animation) : animation_(animation) {
    initWithDuration(animation->getDuration() * float(animation->getLoops()));
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

Animate* Animate::reverse() const {
    std::vector<Texture*> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    Animation* reversed = Animation::createWithTextures(frames, animation_->getDelayPerUnit(),
                                                        animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) log("Animate: the target is not a sprite");
    // Makes the first update set its texture even when the frame number equals the one left from
    // an earlier run.
    frameShown_ = false;
    if (sprite_) {
        originalTexture_ = sprite_->getTexture();
        originalRect_ = sprite_->getTextureRect();
    }
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame()) {
        sprite_->setTexture(originalTexture_.get());
        sprite_->setTextureRect(originalRect_);
    }
    sprite_ = nullptr;
    originalTexture_ = nullptr;
    ActionInterval::stop();
}

// Needs at least one frame, which update checks. With 4 frames, a delay of 0.1 and a duration of
// 0.8, progress 0.625 is 0.5 seconds, unit 5, frame 1 of the second loop.
size_t Animate::frameAt(float progress) const {
    size_t count = animation_->getFrames().size();
    double delay = animation_->getDelayPerUnit();
    // At the end the modulo would wrap to frame 0, so the last frame is returned directly; this
    // also avoids dividing by a zero delay.
    if (progress >= 1 || delay <= 0) return count - 1;
    // A boundary reached by summed frame times counts as reached despite rounding
    double time = double(progress) * getDuration();
    double units = std::floor((time + kTimeEpsilon) / delay);
    return size_t(std::fmod(units, double(count)));
}

void Animate::update(float progress) {
    if (!sprite_ || animation_->getFrames().empty()) return;
    size_t frame = frameAt(progress);
    if (frameShown_ && frame == shownFrame_) return;
    sprite_->setTexture(animation_->getFrames()[frame]);
    shownFrame_ = frame;
    frameShown_ = true;
}

}  // namespace engine

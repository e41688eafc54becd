/*
 * Holds the ordered textures and timing of a frame animation, keeping a reference to each texture
 * from the moment it is added until the destructor releases it.
 */
#include "engine/scene/Animation.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation;
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithTextures(const std::vector<Texture*>& frames, float delayPerUnit,
                                         unsigned loops) {
    Animation* animation = create();
    for (Texture* frame : frames) animation->addSpriteFrameWithTexture(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (Texture* frame : frames_) frame->release();
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    addSpriteFrameWithTexture(TextureCache::getInstance()->addImage(file));
}

// Null textures are skipped, so the list can end up shorter than what was passed in. A texture
// added twice is retained twice, matching the release per entry in the destructor.
void Animation::addSpriteFrameWithTexture(Texture* texture) {
    if (!texture) return;
    texture->retain();
    frames_.push_back(texture);
}

void Animation::setDelayPerUnit(float seconds) {
    // NaN needs its own test because it compares false with 0.
    delayPerUnit_ = (std::isnan(seconds) || seconds < 0) ? 0.0f : seconds;
}

}  // namespace engine

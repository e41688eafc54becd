#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Texture;

// Pictures shown one after another, each for the same delay; played on a sprite by Animate
class Animation : public Ref {
public:
    static Animation* create();
    // Frames as textures, each shown for delayPerUnit seconds, the whole played loops times
    static Animation* createWithTextures(const std::vector<Texture*>& frames, float delayPerUnit,
                                         unsigned loops = 1);
    ~Animation() override;

    // A missing picture becomes the cache's placeholder, so the frame count stays right
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture* texture);
    const std::vector<Texture*>& getFrames() const { return frames_; }

    // Negative or NaN delays act as 0
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Puts the sprite's picture from before the animation back when it ends
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // One loop: frames times delay
    float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

private:
    Animation() = default;

    std::vector<Texture*> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine

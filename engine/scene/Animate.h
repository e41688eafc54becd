#pragma once

#include "engine/action/Action.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Animation.h"

namespace engine {

class Sprite;
class Texture;

// Plays an animation on a sprite: frame k shows from k times the delay on, exactly on that frame
// boundary, through every loop; the last frame stays at the end unless the original is restored
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Animate* clone() const override;
    // The frames in the opposite order
    Animate* reverse() const override;

private:
    explicit Animate(Animation* animation);
    size_t frameAt(float progress) const;

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
    size_t shownFrame_ = 0;
    bool frameShown_ = false;
};

}  // namespace engine

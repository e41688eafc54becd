#pragma once

#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class Finale;

// The egg the jigsaw hatches from. It grows once the letter character is on its outline; the
// first taps tear its wrapper, the next crack its shell. What a tap may touch: the egg's own three
// parts and its tap count, and the word object waiting inside (Finale::showInEgg). The hatch
// itself, the pieces and letters let out, is the scene's hand-over (PlayArea::hatch)
class Egg {
public:
    // The bottom half, below the word object that waits inside
    void addBottom(engine::Node* scene, engine::Vec2 at);
    // The top half and the wrapper, above the word object
    void addTopAndWrapper(engine::Node* scene, engine::Vec2 at);
    // All three parts grow to full size, a moment after the character found its outline
    void grow();
    // A tap at the point, in the scene's space, on a part grown to full size: a wrapper tap shows
    // the word object at its scale and tears the wrapper a step, the third one away; a shell tap
    // cracks it a step. True when the tap hatched the egg: both halves are then gone
    bool tap(engine::Vec2 point, Finale& finale);

    bool isHatched() const;
    // Wrapper taps count 1 to 3, then shell taps 2 to 7
    int crackStep() const { return crackStep_; }
    engine::Sprite* wrapper() const { return wrapper_; }
    engine::Sprite* top() const { return top_; }
    engine::Sprite* bottom() const { return bottom_; }

private:
    int crackStep_ = 1;
    engine::Sprite* bottom_ = nullptr;
    engine::Sprite* top_ = nullptr;
    engine::Sprite* wrapper_ = nullptr;
};

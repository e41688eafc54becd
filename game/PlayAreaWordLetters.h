#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
class SkeletonNode;
class Sprite;
}  // namespace engine
class PlayArea;

// The word's letters, numbered from 1 in the word's order, and the row of their shadows. From
// the hatch on the letters walk across the screen and chatter; one caught and let go over a
// free shadow of its own letter takes its place there, any other hops off and walks again. A
// letter's and a shadow's state shows in their opacity, which observers see: 255 while free, 254
// once matched (the shadow then fades out)
class WordLetters {
public:
    // Each letter's shadow in the row and the letter itself, waiting off the left edge; then the
    // brush. The scene plays the letters' voices and chatter, runner the fading of placed faces
    void build(PlayArea* scene, engine::Node* runner, int letter);
    // At the hatch the shadows grow and the letters show
    void show();
    // The letters set off one after another, in a shuffled order
    void startWalking();
    // Letter k walks again after a hop off
    void walkAgain(int k);
    // One chatter sound, unless one plays already
    void chatter();
    void quiet();

    void pickUp(int k, engine::Vec2 finger);
    void carry(engine::Vec2 finger);
    // Lets go of the held letter: true when a shadow took it
    bool drop();
    // The face and limbs of letter k, whose character code is code, fade
    void fadeFace(int code, int k);

    int count() const { return static_cast<int>(letters_.size()); }
    const std::string& word() const { return word_; }
    // The letter the finger holds, 0 for none
    int held() const { return held_; }
    bool isLoose(int k) const;
    bool isPlaced(int k) const;
    bool isShadowFree(int j) const;
    // The letter that filled shadow j, 0 while none has
    int letterOnShadow(int j) const { return onShadow_.at(index(j)); }
    // The letter that sets off i-th
    int walkingOrder(int i) const { return order_.at(index(i)); }
    engine::SkeletonNode* letter(int k) const { return letters_.at(index(k)); }
    engine::Sprite* shadow(int j) const { return shadows_.at(index(j)); }
    engine::Vec2 target(int j) const { return targets_.at(index(j)); }
    // Follows the finger while a letter is held; its box is the drop test
    engine::Sprite* brush() const { return brush_; }

private:
    static size_t index(int k) { return static_cast<size_t>(k - 1); }
    void place(int k, int j);
    void hopOff(int k);

    PlayArea* scene_ = nullptr;
    engine::Node* runner_ = nullptr;
    std::string word_;
    std::vector<engine::SkeletonNode*> letters_;
    std::vector<engine::Sprite*> shadows_;
    std::vector<engine::Vec2> targets_;
    std::vector<int> order_;
    std::vector<int> onShadow_;
    engine::Sprite* brush_ = nullptr;
    int held_ = 0;
    bool chattering_ = false;
};

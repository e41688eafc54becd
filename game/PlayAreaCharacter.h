#pragma once

#include "engine/base/Math.h"

namespace engine {
class Node;
class SkeletonNode;
class Sprite;
}  // namespace engine

// The level's letter character and its outline: the child carries the character onto the
// outline, which then shows the letter filled in, says its sound and moves to its corner
class LetterCharacter {
public:
    // The outline at the scene's middle, then the character beside it, jumping
    void build(engine::Node* scene, int letter, engine::Vec2 middle);

    void pickUp();
    // The character follows the finger, riding above it by the letter's lift
    void carry(engine::Vec2 finger);
    // True when let go near enough to its outline; otherwise it jumps on where it was let go.
    // The scene runs the letter's voice
    bool letGo(engine::Node* scene);
    // At the hatch the letter shows assembled from its pieces instead
    void hideOutline();

    // Once on its outline the character is gone, scaled to nothing
    bool isPlaced() const;
    engine::SkeletonNode* character() const { return character_; }
    engine::Sprite* outline() const { return outline_; }

private:
    engine::Sprite* outline_ = nullptr;
    engine::SkeletonNode* character_ = nullptr;
};

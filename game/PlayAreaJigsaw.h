#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class PlayArea;

// The jigsaw of the level's letter: a slot and a piece for each of the catalogue's pieces,
// numbered from 1. A piece's state shows in its opacity, which observers see: it waits in the egg
// at 254, is out at 255 from the moment it has flown home, and is back at 254, hidden, once
// placed (its slot then shows it)
class Jigsaw {
public:
    // The scale a piece returns home at
    static constexpr float kHomeScale = 0.85f;

    // Every slot, then every piece above all the slots, at the letter's points; where each piece
    // waits is shuffled and kept within a finger's reach, clear of the settings button
    void build(engine::Node* scene, int letter, const engine::Node* settingsButton);
    // At the hatch: the piece shows assembled with the others for a moment, then flies home
    void flyOut(int k);

    void pickUp(int k);
    void carry(engine::Vec2 finger);
    // Lets go of the held piece where the finger is: onto its slot when near enough, and true
    // then; otherwise it goes back home, where the scene puts it under the others (SetOrder)
    bool drop(engine::Vec2 finger, PlayArea* scene);
    void putUnder(int k);
    // At the finale, when the letter's object takes the stage
    void hideSlots();

    int count() const { return static_cast<int>(pieces_.size()); }
    // The piece the finger holds, 0 for none
    int held() const { return held_; }
    // Out of the egg and not in its slot: at home, held or on its way
    bool isOut(int k) const;
    // Out and at rest: a touch may take it
    bool isLoose(int k) const;
    bool isPlaced(int k) const;
    engine::Sprite* piece(int k) const { return pieces_.at(index(k)); }
    engine::Sprite* slot(int k) const { return slots_.at(index(k)); }
    engine::Vec2 home(int k) const { return homes_.at(index(k)); }

private:
    static size_t index(int k) { return static_cast<size_t>(k - 1); }
    void shuffleHomes();
    void keepHomesInReach(const engine::Node* scene, const engine::Node* settingsButton);

    std::vector<engine::Sprite*> pieces_;
    std::vector<engine::Sprite*> slots_;
    std::vector<engine::Vec2> homes_;
    int held_ = 0;
};

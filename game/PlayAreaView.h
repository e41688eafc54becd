#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine
class PlayArea;
class Setting_panel;

// What a level of the play scene shows and holds, for those who watch it without taking part in
// it: the autoplay bot, the aim probe, the monkey, the page's probe and the tests. Nothing of the
// level changes through it. Pieces, letters and shadows are numbered from 1 as the level numbers
// them; the nodes are the scene's own, for where they are and what they show
class PlayAreaView {
public:
    enum class Phase {
        // The letter character is to be carried onto its outline
        Character,
        // The egg grows and is tapped open
        Egg,
        // The pieces and the walking letters are to be placed
        Building,
        // Everything is placed: the word is read out
        ReadOut,
        // The word object's show before the popup
        Finale,
    };

    explicit PlayAreaView(const PlayArea& play) : play_(play) {}

    Phase phase() const;
    int pieceCount() const;
    int letterCount() const;
    const std::string& word() const;
    // Placements made, of the pieces and letters that finish the level
    int stepsDone() const;
    int stepsTotal() const;
    bool isFinished() const { return stepsTotal() > 0 && stepsDone() >= stepsTotal(); }
    // How often the finale was set going in this level (the read-out's last letter sets it)
    int finalesBegun() const;
    // Wrapper taps count 1 to 3, shell taps 2 to 7
    int eggCrackStep() const;

    // What the touch holds: the character, a piece and a letter by number, 0 for none. One touch
    // may hold the character and a piece
    bool holdsCharacter() const;
    int heldPiece() const;
    int heldLetter() const;
    // Out of the egg and not in its slot: loose, held or on its way home
    bool isPieceOut(int k) const;
    // Out and at rest: a touch may take it
    bool isPieceLoose(int k) const;
    // In its slot, which shows it
    bool isPiecePlaced(int k) const;
    // Free to be caught, or placed on a shadow of its letter
    bool isLetterLoose(int k) const;
    bool isLetterPlaced(int k) const;
    bool isShadowFree(int j) const;
    // The letter that filled shadow j, 0 while none has
    int letterOnShadow(int j) const;
    // The letter that set off i-th at the hatch
    int walkingOrder(int i) const;

    // Where the last touch was, in the scene's space
    engine::Vec2 touchPoint() const;
    engine::SkeletonNode* character() const;
    engine::Sprite* outline() const;
    engine::Sprite* eggWrapper() const;
    engine::Sprite* eggTop() const;
    engine::Sprite* eggBottom() const;
    engine::SkeletonNode* wordObject() const;
    engine::Sprite* piece(int k) const;
    engine::Sprite* pieceSlot(int k) const;
    engine::Vec2 pieceHome(int k) const;
    engine::SkeletonNode* letter(int k) const;
    engine::Sprite* letterShadow(int j) const;
    // Where a letter stands once it fills shadow j
    engine::Vec2 letterTarget(int j) const;
    // Follows the finger while a letter is held; its box is the drop test
    engine::Sprite* brush() const;
    Setting_panel* settingPanel() const;
    engine::Sprite* adIcon() const;
    engine::Sprite* moreButton() const;

private:
    const PlayArea& play_;
};

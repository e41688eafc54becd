#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/PlayAreaView.h"

class Dice;
class Finger;
class PlayArea;

// Plays one level of the play scene as a child does: the character onto its outline, the egg
// open, every piece onto its slot and every walking letter onto its shadow, sometimes with a
// wrong drop first. It reads the scene and acts on it only through the finger
class LevelPlayer {
public:
    // Told once at each phase the level reaches, for a screenshot
    using PhaseSeen = std::function<void(const std::string& phase)>;

    LevelPlayer(PlayArea* play, Finger& finger, Dice& dice, PhaseSeen phaseSeen);

    // Every frame: notices the phases the level has reached
    void watch(double now);
    // With the finger idle: the next stroke, or none while nothing can be done yet or a phase
    // waits for its screenshot
    void decide();

private:
    struct Phase {
        const char* name;
        std::function<bool()> reached;
        // A moment after, so what the phase brings is on screen
        double delay;
        double seenAt = -1;
        bool told = false;
    };

    bool hatched() const;
    bool piecesLoose() const;
    bool piecesPlaced() const;
    bool lettersPlaced() const;

    void moveCharacter();
    void tapEgg();
    bool placePiece();
    bool catchLetter();
    // A point in the scene's layer where a touch picks piece k and nothing else, if there is one
    std::optional<engine::Vec2> gripFor(int k) const;
    bool letterCovers(engine::Vec2 point, int before) const;
    // The part of a box in the scene's layer that lies inside the window
    std::optional<engine::Rect> shownPart(const engine::Rect& box) const;
    engine::Vec2 wrongPiecePoint(int k) const;
    // Where to let go of the letter the finger caught
    engine::Vec2 letterDropPoint(int caught);
    std::optional<engine::Vec2> wrongShadowPoint(int caught) const;
    // Once per item: whether its first drop goes wrong
    bool dropsWrongFirst(int item);
    void pause();

    engine::Vec2 world(engine::Vec2 layerPoint) const;

    PlayArea* play_;
    const PlayAreaView view_;
    Finger& finger_;
    Dice& dice_;
    PhaseSeen phaseSeen_;
    std::vector<Phase> phases_;
    std::set<int> decidedItems_;
    // A phase is on its way to its screenshot
    bool holding_ = false;
};

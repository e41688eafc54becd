#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace engine {
class Node;
}  // namespace engine
class Dice;
class Finger;
class PlayArea;

// A finger that lands, as a child's does, on a point that shows a free piece or a walking letter
// (the item itself is what is seen there, near its visible middle), at random moments of the
// jigsaw and the word, and counts how often the game takes what was aimed at. The touches are
// shared out over the levels of the plan
class AimProbe {
public:
    AimProbe(int touches, int levels);

    // A level of the plan begins
    void levelStarted(double now);
    // With the finger idle in a level: aims a touch when one is due; true when it did
    bool aim(PlayArea* play, Finger& finger, Dice& dice, double now);
    // One line per kind, then the total
    void report() const;

    enum Kind { Piece = 0, Letter = 1 };
    // What a touch took instead of what was aimed at
    enum Miss { OtherPiece = 0, SomeLetter = 1, Character = 2, Nothing = 3 };
    struct Tally {
        int aimed = 0;
        int taken = 0;
        int missed[4] = {};
    };

    // Counts one touch aimed at item index of the kind by what the scene holds once the touch
    // has begun
    void judge(const PlayArea* play, Kind kind, int index);
    const Tally& tally(Kind kind) const { return tallies_[kind]; }
    // Touches owed to the level begun last
    int levelShare() const { return levelQuota_; }

private:
    // Items still to place: about as many strokes as the bot will make
    static int itemsLeft(const PlayArea* play);
    // A point of the world where node is what shows, near its visible middle
    static std::optional<engine::Vec2> aimPoint(const engine::Node* node, Dice& dice);

    int touches_;
    int levels_;
    int levelsStarted_ = 0;
    int levelQuota_ = 0;
    int levelTouches_ = 0;
    double nextAt_ = 0;
    Tally tallies_[2];
};

#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace engine {
class Node;
}  // namespace engine
class Dice;
class Finger;
class PlayAreaView;

// A finger that aims, as a child's does, at what shows of a piece (loose, or still flying out of
// the egg or back home), a walking or growing letter or the letter character, at random moments
// of the level, and counts how often the game takes what the finger landed on. The point is
// chosen near the visible middle of the item, scattered so that it sometimes falls just off what
// shows, and carried along with the item until the finger lands a reaction time later, while the
// game goes on. The touches are shared out over the levels of the plan
class AimProbe {
public:
    AimProbe(int touches, int levels);

    // A level of the plan begins
    void levelStarted(double now);
    // With the finger idle in a level: aims a touch when one is due; true when it did
    bool aim(const PlayAreaView& play, Finger& finger, Dice& dice, double now);
    // One line per kind, then what was not counted, then the total
    void report() const;

    // A touch this near what shows of an item is a touch on it, as near as a child's finger lands
    static constexpr float kFingerReach = 8;
    // Between choosing the item and the finger landing, at random within
    static constexpr double kReactionLow = 0.15, kReactionHigh = 0.3;

    enum Kind { Piece = 0, Letter = 1, Character = 2 };
    // What a touch took instead of what it landed on
    enum Miss { OtherPiece = 0, SomeLetter = 1, TheCharacter = 2, Nothing = 3 };
    struct Item {
        Kind kind;
        // From 1 for pieces and letters; 0 for the character
        int index;
    };
    struct Tally {
        int aimed = 0;
        int taken = 0;
        int missed[4] = {};
    };
    // What the finger lands on, read from the scene just before the touch goes in: the item
    // that shows nearest the point within a finger's reach, how far from what shows of it, and
    // whether the game's rules let it be taken yet
    struct Landing {
        engine::Vec2 point;
        std::optional<Item> item;
        float distance = 0;
        bool takeable = false;
    };

    static Landing look(const PlayAreaView& play, engine::Vec2 point);
    // Counts the touch of the landing by what the scene holds once the touch has begun. Only a
    // touch on an item that can be taken counts; one on empty ground or on a piece still moving
    // is kept apart
    void judge(const PlayAreaView& play, const Landing& landing);
    const Tally& tally(Kind kind) const { return tallies_[kind]; }
    // Touches on a piece still flying, and what they took
    const Tally& moving() const { return moving_; }
    int emptyGround() const { return emptyGround_; }
    // Counted touches that landed beside what shows of the item, within the finger's reach
    int offTheInk() const { return offTheInk_; }
    // Touches owed to the level begun last
    int levelShare() const { return levelQuota_; }

private:
    // Items placed, the character first, and how many there are to place
    static int itemsPlaced(const PlayAreaView& play);
    static int itemsInLevel(const PlayAreaView& play);
    static const engine::Node* nodeOf(const PlayAreaView& play, Item item);
    // A point of the world within a finger's reach of where node shows, around its visible middle
    static std::optional<engine::Vec2> aimPoint(const PlayAreaView& play, const engine::Node* node,
                                                Dice& dice);

    int touches_;
    int levels_;
    int levelsStarted_ = 0;
    int levelQuota_ = 0;
    int levelTouches_ = 0;
    double nextAt_ = 0;
    // The character was aimed at in the level begun last
    bool characterTried_ = false;
    // Touches of the level that did not count since the last that did
    int uncountedInARow_ = 0;
    Tally tallies_[3];
    Tally moving_;
    int emptyGround_ = 0;
    int offTheInk_ = 0;
    // The touch on its way, read as it lands
    Landing landing_;
};

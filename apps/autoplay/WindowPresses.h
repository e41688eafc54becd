#pragma once

#include <SDL.h>

#include "engine/base/Math.h"

namespace engine {
class Node;
class SdlPlatform;
struct FramePixels;
}  // namespace engine
class Dice;
class PlayArea;
class PlayAreaView;

// Presses made with the window's mouse on what a drawn frame shows of a loose piece or a grown
// walking letter, between the bot's strokes of the jigsaw and the word. The frame is drawn with
// and without the item and read back; a pixel where the item clearly shows is pressed through
// SDL's event queue at its window point, dragged over a few frames and let go. Each press is
// counted for what the game took and whether that moved with the drag
class WindowPresses {
public:
    enum Kind { Piece = 0, Letter = 1 };
    // What the game holds once a press has begun, for the item that was pressed
    enum Outcome { Taken = 0, OtherPiece = 1, SomeLetter = 2, Character = 3, Nothing = 4 };
    static constexpr int kOutcomes = 5;
    struct Tally {
        int pressed = 0;
        // Taken, and it moved with the drag
        int followed = 0;
        int outcomes[kOutcomes] = {};
    };
    // Design units the finger travels after its press, over kMoves frames
    static constexpr float kDragLength = 90;
    static constexpr int kMoves = 6;
    // How far the item's travel may stray from the finger's, in design units
    static constexpr float kFollowTolerance = 2;

    WindowPresses(engine::SdlPlatform& platform, Dice& dice);

    // With the bot's finger idle in a level: begins a press when one is due; true when it did
    bool begin(PlayArea* play, double now);
    // After each frame: the next event of the press under way
    void frame(double now);
    // A press is under way: the bot keeps its hands off the screen
    bool busy() const { return step_ != Step::Idle; }
    // The scene changed under a press: it is let go and not counted
    void sceneChanged();
    // One line per kind, then the total
    void report() const;
    const Tally& tally(Kind kind) const { return tallies_[kind]; }

    // What the game took, told for item index of the kind once the touch has begun
    static Outcome outcomeOf(const PlayAreaView& level, Kind kind, int index);

private:
    enum class Step { Idle, Down, Moving, Up };

    // A window point where the item clearly shows in the frame drawn now, if any: shown is that
    // frame, drawn here when it is still empty, and compared with one drawn without the item
    bool findPress(engine::Node* item, engine::FramePixels& shown, SDL_Point& at);
    // Where a drag from the point ends, a little way across the game's frame
    SDL_Point dragEnd(SDL_Point from);
    const engine::Node* item() const;
    engine::Vec2 itemWorldPosition() const;
    // The finger's travel in design units between two window points
    engine::Vec2 designTravel(SDL_Point from, SDL_Point to) const;
    void push(Uint32 type, SDL_Point at);
    void count(bool followed);

    engine::SdlPlatform& platform_;
    Dice& dice_;
    Step step_ = Step::Idle;
    PlayArea* play_ = nullptr;
    Kind kind_ = Piece;
    int index_ = 0;
    Outcome outcome_ = Nothing;
    SDL_Point pressedAt_{}, dragTo_{}, lastAt_{}, followFrom_{};
    engine::Vec2 itemFrom_;
    int moves_ = 0;
    double nextAt_ = 0;
    Tally tallies_[2];
};

#pragma once

#include <string>
#include <vector>

#include "game/LetterLayoutData.h"

// The fixed data of the 26 levels that does not come from the letter art

// How a word letter that no shadow took goes back to walking after its hop off to the right
enum class HopOff {
    // Out of sight at once, then in again at the left edge
    BackFromTheLeft,
    // On from where the hop ended
    OnFromTheHop,
};

// The finale's scale of an object that keeps the scale it got in the egg
constexpr float kKeepsEggScale = -1;

struct LetterEntry {
    const char* word;
    // Base name of the word object's skeleton files
    const char* objectName;
    int pieces;
    float objectScale;
    // How far the word object moves down at the finale, and its scale there (kKeepsEggScale)
    float finaleDrop;
    float finaleScale;
    // How far above the finger the level's letter character rides while it is carried
    float characterLift;
    // As a word letter: walks from right to left, the others from left to right
    bool walksLeft;
    HopOff hopOff;
    // The first piece and its slot stand at the window's middle, (W / 2, H / 2 + 50), instead
    // of their layout point
    bool firstPieceFollowsWindow;
};

// Indexed by letter number, 1 = A; entry 0 stays empty
extern const LetterEntry kLetterCatalogue[27];

// Where the pieces wait at the screen edges, by the number of pieces, in table order (from 0)
const std::vector<LetterPoint>& pieceHomeRow(int pieceCount);

// Entry points of the word's letters, i = 1 .. 10: only the y counts, as the height at which
// the i-th letter enters and walks
extern const LetterPoint kLetterEntryPoints[11];

constexpr float kWordRowY = 168.35f;

// The x of each shadow of the word row from the widths of its pictures, shadow 1 at index 0:
// the rule starts by the word's length and steps by half a width and 5; a letter's own row, where
// it has one, then moves them
std::vector<float> wordRowXs(int letter, const std::vector<float>& shadowWidths);

// The face-and-limb slots of each letter's skeleton, by letter number
extern const std::vector<std::string> kFaceSlotNames[27];

#pragma once

#include <string>
#include <vector>

#include "game/LetterLayoutData.h"

// The fixed data of the 26 levels that does not come from the letter art

struct LetterEntry {
    const char* word;
    // Base name of the word object's skeleton files
    const char* objectName;
    int pieces;
    float objectScale;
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

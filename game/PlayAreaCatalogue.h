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

// The x of the word row's first shadow before any override, by the word's length
float wordRowFirstX(int letters);

// Where the row's shadows go after the rule has laid them out
struct WordRowOverride {
    // x of shadow 1 .. letters from index 0; empty when the rule's positions stay
    std::vector<float> x;
    // From the second shadow on, half the shadow picture's own width is added to x
    bool addsHalfWidth = false;
};

// Indexed by letter number
const WordRowOverride& wordRowOverride(int letter);

// The face-and-limb slots of each letter's skeleton, by letter number
extern const std::vector<std::string> kFaceSlotNames[27];

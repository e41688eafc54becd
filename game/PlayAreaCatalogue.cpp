#include "game/PlayAreaCatalogue.h"

const LetterEntry kLetterCatalogue[27] = {
    // Word, object, pieces, object scale; the finale's drop and scale; the character's lift; as a
    // word letter: walks left, its hop off; the first piece follows the window
    {"", "", 0, 0, 0, 0, 0, false, HopOff::BackFromTheLeft, false},
    {"APPLE", "Apple", 5, 0.9f, 0, kKeepsEggScale, 0, true, HopOff::OnFromTheHop, true},
    {"BAT", "Bat", 3, 0.3f, 0, 0.8f, 100, false, HopOff::BackFromTheLeft, false},
    {"CRAB", "Crab", 8, 0.38f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"DRUM", "Drum", 4, 0.4f, 0, 0.6f, 0, true, HopOff::BackFromTheLeft, false},
    {"ELEPHANT", "Elephant", 7, 0.3f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"FROG", "Frog", 6, 0.5f, 50, 0.5f, 0, false, HopOff::BackFromTheLeft, false},
    {"GIRAFFE", "Giraffe", 7, 0.38f, 70, 0.5f, 0, false, HopOff::BackFromTheLeft, false},
    {"HORSE", "Horse", 10, 0.35f, 70, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"IRON", "Iron", 4, 1.0f, 0, 1.0f, 0, false, HopOff::BackFromTheLeft, false},
    {"JELLY", "Jelly", 5, 0.4f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"KOALA", "Koala", 8, 0.4f, 70, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"LAMP", "Lamp", 3, 0.5f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"MOUSE", "Mouse", 5, 0.36f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"NUT", "Nut", 2, 0.6f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"OCTOPUS", "Octopus", 12, 0.35f, 80, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"PANDA", "Panda", 6, 0.37f, 100, 0.5f, 0, false, HopOff::BackFromTheLeft, false},
    {"QUAIL", "Quail", 8, 0.35f, 100, 0.5f, 0, false, HopOff::BackFromTheLeft, false},
    {"ROCKET", "Rocket", 5, 0.45f, 100, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"SUN", "Sun", 5, 0.41f, 100, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"TURTLE", "Turtle", 9, 1.0f, 100, 1.0f, 0, false, HopOff::BackFromTheLeft, false},
    {"UFO", "Ufo", 4, 0.5f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"VASE", "Vase", 4, 0.8f, 100, 1.0f, 0, false, HopOff::BackFromTheLeft, false},
    {"WHALE", "Whale", 6, 0.37f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    // The word and the object differ here
    {"XRAY", "Xray_fish", 6, 0.4f, 0, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"YACHT", "Yacht", 5, 0.4f, 100, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
    {"ZEBRA", "Zebra", 10, 0.35f, 100, 0.6f, 0, false, HopOff::BackFromTheLeft, false},
};

// Returns a reference to a table built on the first call and kept for the rest of the run. The
// points are const and shared by later calls, so a caller that wants them in another order has to
// work on its own copy.
const std::vector<LetterPoint>& pieceHomeRow(int pieceCount) {
    // The row at index n holds n + 2 points, from two points at index 0 to ten at index 8. A new
    // row has to keep that step, because the lookup below relies on it and not on the row's size.
    static const std::vector<LetterPoint> rows[] = {
        {{162.08f, 546.23f}, {836.97f, 463.87f}},
        {{190.53f, 601.14f}, {185.04f, 338.58f}, {834.97f, 442.41f}},
        {{170.06f, 614.12f}, {161.08f, 339.08f}, {827.98f, 615.62f}, {842.46f, 329.09f}},
        {{177.55f, 658.55f},
         {846.95f, 472.36f},
         {172.06f, 454.39f},
         {836.47f, 303.13f},
         {165.07f, 304.13f}},
        {{146.1f, 696.99f},
         {849.45f, 685.51f},
         {832.47f, 446.4f},
         {176.05f, 435.92f},
         {152.59f, 298.14f},
         {853.44f, 269.69f}},
        {{86.2f, 673.53f},
         {269.4f, 498.81f},
         {116.15f, 384},
         {249.43f, 328.09f},
         {827.48f, 648.57f},
         {811.51f, 495.82f},
         {824.49f, 347.06f}},
        {{118.65f, 664.04f},
         {848.45f, 690.5f},
         {282.88f, 690},
         {114.65f, 477.35f},
         {169.06f, 337.08f},
         {820.49f, 476.85f},
         {925.82f, 309.12f},
         {767.58f, 302.63f}},
        {{98.68f, 672.03f},
         {143.61f, 529.26f},
         {231.96f, 442.41f},
         {127.13f, 285.16f},
         {773.07f, 661.55f},
         {893.37f, 510.79f},
         {694.2f, 358.04f},
         {931.31f, 699.48f},
         {318.32f, 323.6f}},
        {{121.64f, 682.01f},
         {240.45f, 600.65f},
         {121.14f, 486.33f},
         {259.42f, 363.53f},
         {101.18f, 285.66f},
         {655.77f, 703.48f},
         {902.86f, 600.65f},
         {734.64f, 501.31f},
         {911.84f, 368.03f},
         {676.23f, 323.6f}},
    };
    // Every count outside 2 .. 10 (only O's 12 in the catalogue)
    static const std::vector<LetterPoint> otherCount = {
        {121.64f, 634.09f}, {765.58f, 654.06f}, {736.63f, 536.25f}, {96.18f, 444.4f},
        {229.47f, 388.99f}, {797.03f, 351.06f}, {64.24f, 327.59f},  {909.85f, 426.43f},
        {209, 297.64f},     {909.35f, 339.08f}, {390.7f, 696.49f},  {739.63f, 319.61f},
    };
    // A count of 5 reads rows[3] and a count of 10 reads rows[8]. The other counts get the
    // twelve-point list, which can be longer than asked for (11 still gets twelve points), so
    // callers should go by their piece count and not by the size of the result. No list here
    // reaches beyond twelve pieces.
    if (pieceCount >= 2 && pieceCount <= 10) return rows[pieceCount - 2];
    return otherCount;
}

// Entry 0 is a filler so that the i-th letter reads entry i. The ten usable points cover the
// catalogue, whose longest word, ELEPHANT, has eight letters.
const LetterPoint kLetterEntryPoints[11] = {
    {},
    {-297.33f, 433.59f},
    {-146.57f, 363.71f},
    {1164.59f, 418.61f},
    {1326.32f, 426.6f},
    {-215.46f, 250.06f},
    {126.64f, 274.02f},
    {936.3f, 271.19f},
    {637.79f, 668.53f},
    {356.26f, 633.59f},
    {668.74f, 195.31f},
};

namespace {

// The x of the word row's first shadow before any override, by the word's length
float wordRowFirstX(int letters) {
    // The start moves left as the word grows, from 390.37 for three letters to 100.37 for eight,
    // which leaves room for the row to run to the right. The catalogue's words have three to eight
    // letters, so the default is there for other lengths.
    switch (letters) {
        case 3:
            return 390.37f;
        case 4:
            return 330.37f;
        case 5:
            return 280.37f;
        case 6:
            return 250.37f;
        case 7:
            return 170.37f;
        case 8:
            return 100.37f;
        default:
            return 260.37f;
    }
}

// Where the row's shadows go after the rule has laid them out
struct WordRowOverride {
    // x of shadow 1 .. letters from index 0; empty when the rule's positions stay
    std::vector<float> x;
    // From the second shadow on, half the shadow picture's own width is added to x
    bool addsHalfWidth = false;
};

// Indexed by letter number
const WordRowOverride& wordRowOverride(int letter) {
    // Each filled row has exactly one x per letter of its catalogue word, so a changed word needs
    // a changed row. Blank entries keep the rule's positions. ELEPHANT alone sets the flag, and
    // its numbers only make sense with it: the second x, 130, is less than the first, 140.37,
    // until half the picture's width is added (a picture 120 wide ends at 190).
    static const WordRowOverride overrides[27] = {
        {},
        {{300, 410, 510, 610, 710}},
        {{390.37f, 500.37f, 605.37f}},
        // CRAB keeps the rule's row
        {},
        {{350.37f, 460.37f, 570.37f, 695.37f}},
        {{140.37f, 130, 230, 340, 450, 570, 700, 820}, true},
        {{330.37f, 430.37f, 550.37f, 680.37f}},
        {{230.37f, 320.37f, 400.37f, 510.37f, 620.37f, 720.37f, 820.37f}},
        {{300, 420, 535, 625, 715}},
        {{350.37f, 430.37f, 545.37f, 675.37f}},
        {{300, 390, 490, 590, 675}},
        // KOALA keeps the rule's row
        {},
        {{350.37f, 460.37f, 590.37f, 710.37f}},
        {{300, 435, 550, 650, 740}},
        {{390.37f, 510.37f, 620.37f}},
        {{230.37f, 355.37f, 460.37f, 570.37f, 680.37f, 780.37f, 880.37f}},
        {{300, 395, 525, 655, 765}},
        {{320, 450, 560, 655, 735}},
        {{230, 350, 475, 595, 705, 805}},
        {{390.37f, 490.37f, 610.37f}},
        {{250, 355, 465, 565, 665, 765}},
        // UFO keeps the rule's row
        {},
        {{350.37f, 450.37f, 550.37f, 650.37f}},
        {{320, 445, 565, 675, 775}},
        {{350.37f, 460.37f, 570.37f, 670.37f}},
        {{320, 420, 540, 660, 770}},
        {{320, 430, 530, 630, 740}},
    };
    // The index is not checked, so letter has to lie within 0 .. 26. Number 0 finds the blank
    // entry and leaves the rule's row as it is.
    return overrides[letter];
}

}  // namespace

// The number of widths stands for the word's length, and the result has one x per width; no widths
// give an empty result. For CRAB with widths of 100, 80, 120 and 90, the row starts at 330.37 and
// goes on to 385.37, 430.37 and 495.37, and no override follows.
std::vector<float> wordRowXs(int letter, const std::vector<float>& shadowWidths) {
    std::vector<float> xs;
    float x = wordRowFirstX(static_cast<int>(shadowWidths.size()));
    for (float width : shadowWidths) {
        xs.push_back(x);
        // The step uses the width of the shadow just placed, not of the next one, so the last
        // width has no effect on the rule's positions.
        x += width / 2 + 5;
    }
    const WordRowOverride& row = wordRowOverride(letter);
    // The override replaces the rule's x instead of shifting it. Both sizes bound the loop:
    // shadows beyond the override keep their rule position, and surplus override values are
    // ignored.
    for (size_t i = 0; i < xs.size() && i < row.x.size(); ++i) {
        xs[i] = row.x[i];
        // The first shadow is left out, so its x is used exactly as the table gives it.
        if (row.addsHalfWidth && i >= 1) xs[i] += shadowWidths[i] / 2;
    }
    return xs;
}

// Spelled exactly as the skeletons spell their slots
const std::vector<std::string> kFaceSlotNames[27] = {
    {},
    {"Leg_Left", "Leg_Right", "Eyeball", "Eye_white", "EyeBrow", "Tongue", "Mouth"},
    {"Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Eyewhite_Right", "Eyeball_Right",
     "Eyebrow_Right", "Mouth", "Horn_Left", "Horn_Right", "Mouth_Tongue_Teeth", "Leg_Left",
     "Leg_Right", "Tail"},
    {"Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Eyewhite_Right", "Eyeball_Right",
     "Eyebrow_Right", "Mouth", "Tongue", "Leg_Left", "Leg_Right", "Tail"},
    {"Body3", "Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Leg_Left", "Leg_Right"},
    {"Eyebrow", "Eyewhite", "Eyeball", "Horn", "Mouth", "Mouth_Tongue_Teeth", "Leg_Left",
     "Leg_Right"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Mouth", "Tongue", "Leg_Left", "Leg_Right"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Body2", "Leg_Left", "Leg_Right"},
    {"Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left", "Eyewhite_Left",
     "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"},
    {"Bow", "Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"},
    {"Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left", "Eyewhite_Left",
     "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"},
    {"Bow", "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Eyewhite_Right", "Eyeball_Right",
     "Eyebrow_Right", "Mouth", "Tongue", "Leg_Left", "Leg_Right"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"},
    {"Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left", "Eyewhite_Left",
     "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"},
    {"Eyebrow", "Eyewhite", "Eyeball", "Tail", "Mouth", "Mouth_Tongue_Teeth", "Leg_Left",
     "Leg_Right"},
    {"Eyewhite", "Eyeball", "Eyebrow", "Horn", "Mouth", "Tongue", "Leg_Left", "Leg_Right"},
    {"Eyeball_1", "Eyeball_2", "Eyeball_3", "Eyeball_4", "Eyewhite_1", "Eyewhite_2", "Eyewhite_3",
     "Eyewhite_4", "Eyebrow_1", "Eyebrow_2", "Eyebrow_3", "Eyebrow_4", "Mouth",
     "Mouth_Tongue_Teeth", "Leg_Left", "Leg_Right"},
    {"Eyewhite", "Eyeball", "Eyebrow", "Leg_Left", "Leg_Right", "Horn", "Mouth",
     "Mouth_Tongue_Teeth"},
    {"Eyewhite_Top", "Eyeball_Top", "Eyebrow_Top", "Eyewhite_Right", "Eyeball_Right",
     "Eyebrow_Left copy 19", "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left copy 20", "Leg_Left",
     "Leg_Right", "Mouth", "Tongue"},
    {"Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left", "Eyewhite_Left",
     "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right", "Tail"},
    {"Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left", "Eyeball_Right", "Eyebrow_Left copy 23",
     "Eyebrow_Left copy 24", "Mouth", "Mouth_Tongue_Teeth", "Leg_Left", "Leg_Right"},
    {"Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left", "Eyewhite_Left",
     "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"},
    {"Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left", "Eyewhite_Left",
     "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"},
    {"Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
     "Eyeball_Right", "Horn", "Tongue", "Mouth", "Leg_Left", "Leg_Right"},
};

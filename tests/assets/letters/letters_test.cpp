#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SlotTimelines.h"
#include "game/LetterLayoutData.h"
#include "game/PlayAreaCatalogue.h"
#include "tests/assets/AssetManifest.h"
#include "tests/fixtures/sdl/SdlPictures.h"

// The per-letter art checked against the way the play scene lays it out
namespace {

using engine::RefPtr;
using engine::Texture;

constexpr float kRowY = kWordRowY;
// Shadow pictures and placed characters share this one scale, which is what lets picture pixels be
// compared with skeleton units.
constexpr float kRowScale = 0.6f;
constexpr int kWindowW = 1024;
constexpr int kWindowH = 768;

// The play scene's own catalogue, so the art is checked against what the game asks for
struct Letter {
    const char* word;
    const char* object;
    int pieces;
    float objectScale;
    // A reference, not a copy, so the vector it is bound to has to outlive the Letter; letterOf
    // binds it to the game's own table entry.
    const std::vector<std::string>& slots;
};

// The number goes straight in as the table index with no range check, so callers must stay within
// 1 to 26.
Letter letterOf(int n) {
    const LetterEntry& e = kLetterCatalogue[n];
    return {e.word, e.objectName, e.pieces, e.objectScale, kFaceSlotNames[n]};
}

// Binary mode hands the parsers the exact bytes on disk. A file that can't be opened gives an
// empty string rather than an error here, so the failure shows up later in the parser or the
// caller's checks.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pattern must hold exactly one int conversion, as in "egg_up%d.png" with 3 giving
// "egg_up3.png". A result longer than 95 characters would be cut short without notice.
std::string named(const char* pattern, int value) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// The RefPtr takes hold of the texture before the pool is drained, so that draining cannot release
// the picture while it is in use. Draining on every load keeps the pictures of a long loop from
// piling up in memory. Callers test the result for null before reading pixels.
RefPtr<Texture> picture(const std::string& path) {
    RefPtr<Texture> texture(Texture::createFromFile(path));
    engine::AutoreleasePool::current().drain();
    return texture;
}

uint8_t alphaAt(const Texture& t, int x, int y) {
    return t.alphaAt(x, y);
}

// Columns of a picture that hold ink, as [first, last + 1) from its left edge
std::pair<int, int> inkColumns(const Texture& t) {
    // The range starts inside out, so the first inked pixel sets both ends. A picture without ink
    // returns {width, 0}, whose difference is negative.
    int first = t.getPixelsWide(), last = -1;
    for (int y = 0; y < t.getPixelsHigh(); ++y) {
        for (int x = 0; x < t.getPixelsWide(); ++x) {
            // Pixels at or below 40 of 255 are treated as soft edge and left out, so a faint halo
            // doesn't widen the measured letter.
            if (alphaAt(t, x, y) > 40) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last + 1};
}

// Rows of a picture that hold ink, as [first, last + 1) from its top edge
std::pair<int, int> inkRows(const Texture& t) {
    int first = t.getPixelsHigh(), last = -1;
    for (int y = 0; y < t.getPixelsHigh(); ++y) {
        for (int x = 0; x < t.getPixelsWide(); ++x) {
            if (alphaAt(t, x, y) > 40) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    return {first, last + 1};
}

// The atlas is read first because the JSON reader needs it as an argument. Both parsers also get
// the path of the file their text came from.
std::shared_ptr<engine::SkeletonData> skeleton(const std::string& name) {
    std::string atlasFile = assets::kAssetDir + name + ".atlas";
    auto atlas = engine::Atlas::parse(fileText(atlasFile), atlasFile);
    std::string jsonFile = assets::kAssetDir + name + ".json";
    return engine::SkeletonJson::read(fileText(jsonFile), jsonFile, atlas, 1.0f);
}

// Subtracting 64 turns 'A' (65) into 1 and 'Z' (90) into 26, so only capitals name a real picture.
// A picture that fails to load counts as width 0.
float shadowWidth(char c) {
    RefPtr<Texture> t = picture(assets::kAssetDir + named("alphabet_%d_shadow.png", c - 64));
    return t ? float(t->getPixelsWide()) : 0.0f;
}

// The game's own row for that letter's word, from the shadow pictures' widths
std::vector<float> rowXs(int n) {
    // One width per letter in word order, repeated letters included, so result i belongs to
    // word[i]. The same letter in kLetterTargets is entry i + 1.
    std::vector<float> widths;
    for (char c : std::string(kLetterCatalogue[n].word)) widths.push_back(shadowWidth(c));
    return wordRowXs(n, widths);
}

TEST(LetterPictures, EachFilledLetterHasTheSizeOfItsOutlineAndCoversIt) {
    for (int n = 1; n <= 26; ++n) {
        RefPtr<Texture> letter = picture(assets::kAssetDir + named("alphabet_%d.png", n));
        RefPtr<Texture> outline = picture(assets::kAssetDir + named("alphabet_%d_shadow.png", n));
        // An ASSERT leaves the whole test at the first failure, so later letters go unchecked. It
        // is used where going on would read a null picture, while an EXPECT records the failure
        // and carries on.
        ASSERT_TRUE(letter && outline) << n;
        // The revealed letter takes the outline's place by a texture swap
        ASSERT_EQ(letter->getPixelsWide(), outline->getPixelsWide()) << n;
        // Equal sizes are also what allows the loop below to read both pictures with the outline's
        // coordinates.
        ASSERT_EQ(letter->getPixelsHigh(), outline->getPixelsHigh()) << n;
        EXPECT_GE(letter->getPixelsHigh(), 150) << n;
        EXPECT_LE(letter->getPixelsHigh(), 230) << n;
        int uncovered = 0;
        for (int y = 0; y < outline->getPixelsHigh(); ++y) {
            for (int x = 0; x < outline->getPixelsWide(); ++x) {
                // The margin of 8 forgives small differences in edge smoothing: an outline alpha
                // of 200 over a letter alpha of 195 passes, over 190 it counts as uncovered.
                if (alphaAt(*outline, x, y) > alphaAt(*letter, x, y) + 8) ++uncovered;
            }
        }
        EXPECT_EQ(uncovered, 0) << "letter " << n << " leaves its outline showing";
        auto [first, last] = inkColumns(*letter);
        EXPECT_LE(last - first, 180) << n;
    }
}

// The carousel centres a card picture on its page point; the frame over it hangs higher
TEST(LetterPictures, CardsAndStripLettersHaveTheirSizes) {
    // Comes to 34.53, the height above the page point at which the visible card has to be centred.
    constexpr float kFrameAbovePagePoint = 364.53f - 330;
    for (int n = 1; n <= 26; ++n) {
        RefPtr<Texture> card = picture(assets::kAssetDir + named("Level_Card_%d.png", n));
        RefPtr<Texture> strip = picture(assets::kAssetDir + named("LevelAlpha%d.png", n));
        ASSERT_TRUE(card && strip) << n;
        auto [left, right] = inkColumns(*card);
        auto [top, bottom] = inkRows(*card);
        EXPECT_NEAR(right - left, 300, 20) << n;
        EXPECT_NEAR(bottom - top, 400, 20) << n;
        // How far the visible card's middle stands above the picture's middle
        const float lift = (top + bottom) / 2.0f - card->getPixelsHigh() / 2.0f;
        // Rows grow downward, so ink that stands high gives a negative lift and the minus sign
        // turns it into a height. Ink rows 65 to 465 in a picture 600 high give 265 - 300 = -35,
        // and 35 is within 8 of 34.53.
        EXPECT_NEAR(-lift, kFrameAbovePagePoint, 8) << "card " << n << " sits outside its frame";
        EXPECT_NEAR(strip->getPixelsHigh(), 90, 12) << n;
    }
}

// The given rows are fixed data the art was cut and placed for
TEST(LetterLayout, TheGivenRowsStayAsTheyAre) {
    // Each entry is a letter number and its points from piece 1 onward. Entry k of the list is
    // checked against table column k + 1, because column 0 of the tables is not used.
    const std::vector<std::pair<int, std::vector<LetterPoint>>> pieceRows = {
        {1,
         {{512, 434},
          {445.11f, 484.83f},
          {591.87f, 494.82f},
          {469.07f, 653.56f},
          {517.99f, 349.06f}}},
        {2, {{512, 401.97f}, {513, 374.52f}, {513, 385.5f}}},
        {14, {{500.52f, 459.88f}, {588.38f, 351.55f}}},
    };
    for (const auto& [n, points] : pieceRows) {
        for (size_t k = 0; k < points.size(); ++k) {
            // The expected values have two decimals, so 0.005 allows for float rounding but not
            // for a change in the last digit.
            EXPECT_NEAR(kPiecePoints[n][k + 1].x, points[k].x, 0.005) << n << " piece " << k + 1;
            EXPECT_NEAR(kPiecePoints[n][k + 1].y, points[k].y, 0.005) << n << " piece " << k + 1;
        }
    }
    const std::vector<std::pair<int, std::vector<LetterPoint>>> targetRows = {
        {1,
         {{300.35f, 150.39f},
          {389.7f, 153.38f},
          {489.04f, 153.38f},
          {604.85f, 138.4f},
          {711.67f, 139.4f}}},
        {2, {{403.18f, 204.8f}, {499.02f, 151.38f}, {605.35f, 168.35f}}},
        {5,
         {{141.61f, 137.91f},
          {232.46f, 137.91f},
          {339.28f, 139.4f},
          {427.64f, 153.38f},
          {560.42f, 153.38f},
          {679.23f, 150.88f},
          {815, 158.87f},
          {928.32f, 168.85f}}},
    };
    // Only the points listed are compared; that a row has as many targets as its word has letters
    // is checked by the next test.
    for (const auto& [n, points] : targetRows) {
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(kLetterTargets[n][i + 1].x, points[i].x, 0.005) << n << " letter " << i + 1;
            EXPECT_NEAR(kLetterTargets[n][i + 1].y, points[i].y, 0.005) << n << " letter " << i + 1;
        }
    }
}

TEST(LetterLayout, EveryLetterHasAPointPerPieceAndATargetPerWordLetter) {
    for (int n = 1; n <= 26; ++n) {
        const Letter l = letterOf(n);
        // The loop runs to the table's full width, not just to the letter's own piece count, so it
        // catches a leftover point after the last piece as well as a missing one. A point of (0,
        // 0) means the entry is unused.
        for (int k = 1; k <= kLayoutMaxPieces; ++k) {
            const LetterPoint& p = kPiecePoints[n][k];
            bool used = k <= l.pieces;
            EXPECT_EQ(p.x != 0 || p.y != 0, used) << l.word << " piece " << k;
            if (used) {
                // The bounds are 212 units to either side of the window's middle at 512, which
                // keeps every piece centre in the central part of the screen.
                EXPECT_GT(p.x, 300) << l.word << " piece " << k;
                EXPECT_LT(p.x, 724) << l.word << " piece " << k;
                EXPECT_GT(p.y, 250) << l.word << " piece " << k;
                EXPECT_LT(p.y, 700) << l.word << " piece " << k;
            }
        }
        for (int i = 1; i <= kLayoutMaxWordLetters; ++i) {
            const LetterPoint& t = kLetterTargets[n][i];
            // Same rule as for the pieces: targets are filled for exactly the letters of the word
            // and zero beyond. A three-letter word needs entries 1 to 3 set and the rest empty.
            EXPECT_EQ(t.x != 0 || t.y != 0, i <= int(std::string(l.word).size())) << l.word << i;
        }
    }
}

// Placed at their points at scale 1, the pieces rebuild the big letter they were cut from
TEST(Jigsaw, PiecesAtTheirPointsRebuildTheLetter) {
    for (int n = 1; n <= 26; ++n) {
        RefPtr<Texture> master =
            picture(ABC_SOURCE_DIR + named("/tests/assets/letters/jigsaw_%d.png", n));
        ASSERT_TRUE(master) << n;
        ASSERT_EQ(master->getPixelsWide(), kWindowW);
        ASSERT_EQ(master->getPixelsHigh(), kWindowH);
        std::vector<uint8_t> placed(size_t(kWindowW) * kWindowH, 0);
        std::vector<long> pieceInk;
        // Per piece, its ink that falls off the letter or off the window, and its ink that lies
        // on another piece's
        std::vector<long> pieceSpill, pieceOverlap;
        for (int k = 1; k <= letterOf(n).pieces; ++k) {
            RefPtr<Texture> piece = picture(assets::kAssetDir + "Latter_" + std::to_string(n) +
                                            "_piece" + std::to_string(k) + ".png");
            RefPtr<Texture> slot = picture(assets::kAssetDir + "Latter_" + std::to_string(n) +
                                           "_pieceShadow_" + std::to_string(k) + ".png");
            ASSERT_TRUE(piece && slot) << n << " piece " << k;
            // The slot shows the piece's picture once it snaps: any difference would jump
            EXPECT_EQ(slot->getPixelsWide(), piece->getPixelsWide()) << n << " piece " << k;
            EXPECT_EQ(slot->getPixelsHigh(), piece->getPixelsHigh()) << n << " piece " << k;
            const LetterPoint& p = kPiecePoints[n][k];
            pieceInk.push_back(0);
            pieceSpill.push_back(0);
            pieceOverlap.push_back(0);
            int left = int(std::lround(p.x - piece->getPixelsWide() / 2.0f));
            int top = int(std::lround(kWindowH - p.y - piece->getPixelsHigh() / 2.0f));
            for (int y = 0; y < piece->getPixelsHigh(); ++y) {
                for (int x = 0; x < piece->getPixelsWide(); ++x) {
                    int wx = left + x, wy = top + y;
                    if (alphaAt(*piece, x, y) <= 127) continue;
                    ++pieceInk.back();
                    if (wx < 0 || wy < 0 || wx >= kWindowW || wy >= kWindowH) {
                        ++pieceSpill.back();
                        continue;
                    }
                    uint8_t& owner = placed[size_t(wy) * kWindowW + wx];
                    if (owner != 0) {
                        ++pieceOverlap.back();
                        ++pieceOverlap[size_t(owner - 1)];
                    }
                    owner = uint8_t(k);
                    if (alphaAt(*master, wx, wy) <= 127) ++pieceSpill.back();
                }
            }
        }
        long ink = 0, covered = 0, spilled = 0;
        for (int y = 0; y < kWindowH; ++y) {
            for (int x = 0; x < kWindowW; ++x) {
                bool inMaster = alphaAt(*master, x, y) > 127;
                bool inPieces = placed[size_t(y) * kWindowW + x] != 0;
                ink += inMaster;
                covered += inMaster && inPieces;
                spilled += inPieces && !inMaster;
            }
        }
        ASSERT_GT(ink, 0) << n;
        // Each piece on its own lies on the letter: a slip of one piece hides in the whole
        for (size_t k = 0; k < pieceInk.size(); ++k)
            EXPECT_LE(double(pieceSpill[k]) / double(std::max(1L, pieceInk[k])), 0.05)
                << "letter " << n << " piece " << k + 1 << " lies off the letter";
        // Pieces meet edge to edge: one slid along a stroke lies on its neighbour
        for (size_t k = 0; k < pieceInk.size(); ++k)
            EXPECT_LE(double(pieceOverlap[k]) / double(std::max(1L, pieceInk[k])), 0.03)
                << "letter " << n << " piece " << k + 1 << " lies on another piece";
        EXPECT_GE(double(covered) / ink, 0.95) << "letter " << n;
        EXPECT_LE(double(spilled) / ink, 0.05) << "letter " << n;
        // Pieces of a letter are of similar size, but where the points are given (A, B, N)
        // a box centred on each point leaves some pieces small: N's two points a foot apart
        const bool givenPoints = n == 1 || n == 2 || n == 14;
        auto [smallest, largest] = std::minmax_element(pieceInk.begin(), pieceInk.end());
        EXPECT_LE(double(*largest) / double(std::max(1L, *smallest)), givenPoints ? 8.0 : 2.6)
            << "letter " << n;
    }
}

RefPtr<Texture> piecePicture(int n, int k) {
    return picture(assets::kAssetDir + "Latter_" + std::to_string(n) + "_piece" +
                   std::to_string(k) + ".png");
}

// The box of a picture's pixels at least this opaque: x0, y0, x1, y1 from the top-left
std::array<int, 4> inkBox(const Texture& t, uint8_t least) {
    // Starts inside out like the ink ranges. A picture with nothing opaque enough returns -1 for
    // the right and bottom edges, which callers can test for.
    std::array<int, 4> box = {t.getPixelsWide(), t.getPixelsHigh(), -1, -1};
    for (int y = 0; y < t.getPixelsHigh(); ++y) {
        for (int x = 0; x < t.getPixelsWide(); ++x) {
            if (alphaAt(t, x, y) < least) continue;
            box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
            // Adding 1 makes the right and bottom edges exclusive, so differences of the corners
            // are the width and height in pixels.
            box[2] = std::max(box[2], x + 1), box[3] = std::max(box[3], y + 1);
        }
    }
    return box;
}

// The game holds a piece by its picture's middle and tests touches against the picture: the
// picture is the piece's shape with a thin clear edge, centred on what shows, so a dragged
// piece stays under the finger
TEST(Jigsaw, EveryPiecePictureIsItsShapeCentred) {
    constexpr float kCentreSlack = 4;
    constexpr int kMostMargin = 6;
    for (int n = 1; n <= 26; ++n) {
        for (int k = 1; k <= letterOf(n).pieces; ++k) {
            RefPtr<Texture> piece = piecePicture(n, k);
            ASSERT_TRUE(piece) << n << " piece " << k;
            const int w = piece->getPixelsWide(), h = piece->getPixelsHigh();
            // The low threshold of 16 counts the soft edge as part of the shape, unlike the 128
            // used to compare shapes.
            const auto box = inkBox(*piece, 16);
            ASSERT_GE(box[2], 0) << n << " piece " << k << " shows nothing";
            const std::string what = named("letter %d", n) + named(" piece %d", k);
            // Compares the middle of the ink with the middle of the picture. In a picture 100 wide
            // with ink from 3 to 99, that is 51 against 50, so it is 1 off.
            EXPECT_LE(std::abs((box[0] + box[2]) / 2.0f - w / 2.0f), kCentreSlack) << what;
            EXPECT_LE(std::abs((box[1] + box[3]) / 2.0f - h / 2.0f), kCentreSlack) << what;
            // Takes the widest of the four clear margins. Centring alone would pass a small shape
            // in the middle of a large empty picture, where touches beside the piece would still
            // hit it.
            EXPECT_LE(std::max({box[0], box[1], w - box[2], h - box[3]}), kMostMargin) << what;
        }
    }
}

// A child tells pieces apart by their shapes: no two pieces of a letter overlap this much when
// laid centre on centre, either of them flipped or not
TEST(Jigsaw, NoTwoPiecesOfALetterLookAlike) {
    constexpr double kAlike = 0.95;
    using Shape = std::vector<std::vector<bool>>;
    // Cuts the picture down to its solid pixels, so margins play no part in the comparison. The
    // picture needs at least one pixel of alpha 128 or more, since the grid's size comes from that
    // box.
    auto shapeOf = [](const Texture& t) {
        const auto box = inkBox(t, 128);
        Shape shape(size_t(box[3] - box[1]), std::vector<bool>(size_t(box[2] - box[0])));
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x)
                shape[size_t(y - box[1])][size_t(x - box[0])] = alphaAt(t, x, y) >= 128;
        return shape;
    };
    // Measures the pixels both shapes fill as a share of those either fills, and keeps the best of
    // four flips. Flipping only the second shape is enough, because what matters is how one is
    // turned relative to the other.
    auto likeness = [](const Shape& a, const Shape& b) {
        // The comparison area takes the larger height and the larger width, so both shapes fit
        // when centred even if one is taller and the other wider.
        const int h = int(std::max(a.size(), b.size()));
        const int w = int(std::max(a[0].size(), b[0].size()));
        double best = 0;
        // Bit 0 mirrors left to right and bit 1 top to bottom, so 0 is unflipped and 3 does both,
        // which is a half turn.
        for (int flip = 0; flip < 4; ++flip) {
            long both = 0, either = 0;
            const int ay = (h - int(a.size())) / 2, ax = (w - int(a[0].size())) / 2;
            const int by = (h - int(b.size())) / 2, bx = (w - int(b[0].size())) / 2;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int iy = y - ay, ix = x - ax;
                    const bool inA = iy >= 0 && ix >= 0 && iy < int(a.size()) &&
                                     ix < int(a[0].size()) && a[size_t(iy)][size_t(ix)];
                    int jy = y - by, jx = x - bx;
                    const int bh = int(b.size()), bw = int(b[0].size());
                    // Mirroring after the centring offset is removed keeps the shape in place. For
                    // a width of 10, column 0 becomes 9, while -1 becomes 10 and so stays outside.
                    if (flip & 1) jx = bw - 1 - jx;
                    if (flip & 2) jy = bh - 1 - jy;
                    const bool inB =
                        jy >= 0 && jx >= 0 && jy < bh && jx < bw && b[size_t(jy)][size_t(jx)];
                    both += inA && inB;
                    either += inA || inB;
                }
            }
            // If 900 pixels are shared out of 1000 filled by either shape, the likeness is 0.9,
            // which is under the limit. The floor of 1 keeps two empty shapes from dividing by
            // zero.
            best = std::max(best, double(both) / double(std::max(1L, either)));
        }
        return best;
    };
    for (int n = 1; n <= 26; ++n) {
        std::vector<Shape> shapes;
        for (int k = 1; k <= letterOf(n).pieces; ++k) {
            RefPtr<Texture> piece = piecePicture(n, k);
            ASSERT_TRUE(piece) << n << " piece " << k;
            shapes.push_back(shapeOf(*piece));
        }
        // Starting j after i tests each pair once and never sets a piece against itself, which
        // would score 1.
        for (size_t i = 0; i < shapes.size(); ++i)
            for (size_t j = i + 1; j < shapes.size(); ++j)
                EXPECT_LT(likeness(shapes[i], shapes[j]), kAlike)
                    << letterOf(n).word << " pieces " << i + 1 << " and " << j + 1 << " look alike";
    }
}

// The assembled letter stands above the word row, whose shadows reach up to their half height
TEST(Jigsaw, TheAssembledLetterClearsTheWordRow) {
    for (int n = 1; n <= 26; ++n) {
        const std::string word = letterOf(n).word;
        float rowTop = 0;
        for (char c : word) {
            RefPtr<Texture> shadow =
                picture(assets::kAssetDir + named("alphabet_%d_shadow.png", c - 64));
            ASSERT_TRUE(shadow) << c;
            // Keeps the tallest shadow of the word. Half of the scaled height stands above the
            // row's centre line, so a picture 200 high reaches 60 units above kRowY.
            rowTop = std::max(rowTop, kRowY + shadow->getPixelsHigh() * kRowScale / 2);
        }
        for (int k = 1; k <= letterOf(n).pieces; ++k) {
            RefPtr<Texture> piece = piecePicture(n, k);
            ASSERT_TRUE(piece) << n << " piece " << k;
            // Pieces sit at scale 1 and are centred on their point, so this is the lower edge of
            // the piece's slot.
            EXPECT_GT(kPiecePoints[n][k].y - piece->getPixelsHigh() / 2.0f, rowTop)
                << word << " slot " << k << " reaches into the word row";
        }
    }
}

TEST(WordRow, EveryRowFitsTheScreenWithoutShadowsCoveringEachOther) {
    for (int n = 1; n <= 26; ++n) {
        std::string word = letterOf(n).word;
        std::vector<float> xs = rowXs(n);
        // For ELEPHANT each shadow uses its own width; the pictures share one width
        std::vector<std::pair<float, float>> spans;
        for (size_t i = 0; i < word.size(); ++i) {
            RefPtr<Texture> t =
                picture(assets::kAssetDir + named("alphabet_%d_shadow.png", word[i] - 64));
            ASSERT_TRUE(t) << word;
            EXPECT_EQ(float(t->getPixelsWide()), shadowWidth(word[0])) << word;
            auto [first, last] = inkColumns(*t);
            float half = t->getPixelsWide() / 2.0f;
            // Ink columns are measured from the picture's left edge, but the row gives the
            // picture's middle, so half the width is taken off before scaling. Ink from 20 to 180
            // in a picture 200 wide spans 48 units either side of xs[i].
            spans.push_back(
                {xs[i] + (first - half) * kRowScale, xs[i] + (last - half) * kRowScale});
        }
        // Since the row runs left to right, the first span's left end and the last span's right
        // end decide whether it fits the window.
        EXPECT_GE(spans.front().first, 0) << word;
        EXPECT_LE(spans.back().second, kWindowW) << word;
        for (size_t i = 1; i < spans.size(); ++i) {
            // Positive when a letter's ink runs into its neighbour and negative when there is a
            // gap. Up to 6 units of overlap are accepted.
            EXPECT_LE(spans[i - 1].second - spans[i].first, 6.0f)
                << word << " letters " << i << " and " << i + 1 << " overlap";
        }
    }
}

TEST(LetterSkeletons, EachLoadsWithItsSlotsAndAnimations) {
    for (int n = 1; n <= 26; ++n) {
        std::string name(1, char('A' + n - 1));
        auto data = skeleton(name);
        ASSERT_TRUE(data) << name;
        EXPECT_EQ(data->problemCount, 0u) << name;
        EXPECT_EQ(data->version.substr(0, 3), "3.8") << name;
        std::vector<int> faded;
        for (const std::string& slot : letterOf(n).slots) {
            int index = data->findSlot(slot);
            EXPECT_GE(index, 0) << name << " lacks the slot \"" << slot << "\"";
            faded.push_back(index);
        }
        // A placed letter fades to its body, which lies on the shadow: every other slot fades
        for (const engine::SlotData& slot : data->slots) {
            if (slot.name == "Body") continue;
            EXPECT_EQ(std::count(faded.begin(), faded.end(), slot.index), 1)
                << name << " slot \"" << slot.name << "\" stays when the letter is placed";
        }
        for (const char* animation : {"Jump", "Tap", "Idle", "Idle2", "Walk"}) {
            const engine::SkeletonAnimation* a = data->findAnimation(animation);
            ASSERT_TRUE(a) << name << " lacks " << animation;
            EXPECT_GE(a->duration, 0.4f) << name << " " << animation;
            EXPECT_LE(a->duration, 1.2f) << name << " " << animation;
            // The scene fades these slots once a letter is placed; a colour key would undo it
            for (const auto& timeline : a->timelines) {
                const auto* color = dynamic_cast<const engine::ColorTimeline*>(timeline.get());
                if (!color) continue;
                EXPECT_EQ(std::count(faded.begin(), faded.end(), color->slot), 0)
                    << name << " " << animation << " keys the colour of a faded slot";
            }
        }
        engine::Skeleton pose(data);
        pose.setToSetupPose();
        pose.updateWorldTransform();
        auto box = pose.computeBounds();
        ASSERT_TRUE(box) << name;
        EXPECT_NEAR(box->origin.x, data->setupBounds.origin.x, 0.05) << name;
        EXPECT_NEAR(box->origin.y, data->setupBounds.origin.y, 0.05) << name;
        EXPECT_NEAR(box->size.width, data->setupBounds.size.width, 0.05) << name;
        EXPECT_NEAR(box->size.height, data->setupBounds.size.height, 0.05) << name;
        // About the outline's size
        EXPECT_GT(box->size.height, 170) << name;
        EXPECT_LT(box->size.height, 300) << name;
        EXPECT_LT(box->size.width, 300) << name;
        // The body is the outline's picture: laid on the outline, the origin is this far from
        // the outline's point, well within the 100 units that accept the drop
        engine::Slot* body = pose.findSlot("Body");
        ASSERT_TRUE(body && body->attachment) << name;
        const std::vector<float>& v = pose.computeWorldVertices(*body);
        float x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
        for (size_t j = 0; j + 1 < v.size(); j += 2) {
            x0 = std::min(x0, v[j]), x1 = std::max(x1, v[j]);
            y0 = std::min(y0, v[j + 1]), y1 = std::max(y1, v[j + 1]);
        }
        EXPECT_LT(std::hypot((x0 + x1) / 2, (y0 + y1) / 2), 75.0f) << name;
    }
}

// A character at scale 0.6 standing at target j lies on shadow j of the word row: its body's
// box, trimmed to what shows, is the box of the shadow's ink
TEST(LetterSkeletons, EveryPlacedLetterCoversItsShadow) {
    for (int n = 1; n <= 26; ++n) {
        std::string word = letterOf(n).word;
        // The shadow's place is worked out from the picture widths and the character's place comes
        // from kLetterTargets. This test is what ties the two together, so changing either one
        // alone will make it fail.
        std::vector<float> xs = rowXs(n);
        for (size_t i = 0; i < word.size(); ++i) {
            auto data = skeleton(std::string(1, word[i]));
            engine::Skeleton pose(data);
            pose.setToSetupPose();
            // Scale and position have to be set before the world transforms are updated, otherwise
            // the vertices would still be those of an unscaled letter at the origin.
            pose.scale = {kRowScale, kRowScale};
            pose.position = {kLetterTargets[n][i + 1].x, kLetterTargets[n][i + 1].y};
            pose.updateWorldTransform();
            engine::Slot* body = pose.findSlot("Body");
            ASSERT_TRUE(body && body->attachment) << word[i];
            const std::vector<float>& v = pose.computeWorldVertices(*body);
            float x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
            for (size_t j = 0; j + 1 < v.size(); j += 2) {
                x0 = std::min(x0, v[j]), x1 = std::max(x1, v[j]);
                y0 = std::min(y0, v[j + 1]), y1 = std::max(y1, v[j + 1]);
            }
            RefPtr<Texture> shadow =
                picture(assets::kAssetDir + named("alphabet_%d_shadow.png", word[i] - 64));
            ASSERT_TRUE(shadow) << word[i];
            auto [left, right] = inkColumns(*shadow);
            auto [top, bottom] = inkRows(*shadow);
            // Ink need not sit in the middle of its picture, so its offset from that middle is
            // scaled and added to the row position.
            const float inkX =
                xs[i] + ((left + right) / 2.0f - shadow->getPixelsWide() / 2.0f) * kRowScale;
            // Subtracted because rows count down while y goes up. Ink rows 10 to 170 in a picture
            // 200 high have their middle at 90, 10 rows above the picture's, so the ink's centre
            // is at kRowY + 6.
            const float inkY =
                kRowY - ((top + bottom) / 2.0f - shadow->getPixelsHigh() / 2.0f) * kRowScale;
            EXPECT_NEAR((x0 + x1) / 2, inkX, 1.5) << word << " letter " << i + 1;
            EXPECT_NEAR((y0 + y1) / 2, inkY, 1.5) << word << " letter " << i + 1;
            // Matching centres could still hide a body of the wrong size, so width and height are
            // compared as well, with a slightly wider tolerance.
            EXPECT_NEAR(x1 - x0, (right - left) * kRowScale, 3.0) << word << " letter " << i + 1;
            EXPECT_NEAR(y1 - y0, (bottom - top) * kRowScale, 3.0) << word << " letter " << i + 1;
        }
    }
}

// Every bone's world transform in the pose an animation keys at time t
std::vector<float> poseAt(const std::shared_ptr<engine::SkeletonData>& data,
                          const engine::SkeletonAnimation& animation, float t) {
    // A new skeleton for each call, so nothing from an earlier time carries over. The setup pose
    // goes in first because an animation changes only what it has keys for.
    engine::Skeleton pose(data);
    pose.setToSetupPose();
    animation.apply(pose, t, t, false, nullptr);
    pose.updateWorldTransform();
    std::vector<float> out;
    for (const auto& bone : pose.getBones()) {
        // Six numbers per bone in bone order, so the same index means the same quantity in two
        // poses of one skeleton. Index 13, for instance, is the second number of bone 2.
        out.insert(out.end(), {bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY});
    }
    return out;
}

// Where every pixel that shows of a posed skeleton lies, in its world (y up); page is its one
// atlas page
void addShownPoints(const engine::Skeleton& pose, const engine::Slot& slot, const Texture& page,
                    std::vector<engine::Vec2>& out) {
    constexpr uint8_t kSeen = 8;
    const int pw = page.getPixelsWide(), ph = page.getPixelsHigh();
    {
        const engine::Attachment* a = slot.attachment;
        const engine::TexturedPart* part = a ? a->getTexturedPart() : nullptr;
        if (!part || part->uvs.size() < 6) return;
        const std::vector<float>& w = pose.computeWorldVertices(slot);
        const std::vector<float>& uv = part->uvs;
        // A rigid picture's page coordinates map onto its corners by one affine step, which
        // three of them fix
        const float du1 = uv[2] - uv[0], dv1 = uv[3] - uv[1];
        const float du2 = uv[4] - uv[0], dv2 = uv[5] - uv[1];
        const float det = du1 * dv2 - du2 * dv1;
        if (det == 0) return;
        float umin = 1, umax = 0, vmin = 1, vmax = 0;
        for (size_t i = 0; i + 1 < uv.size(); i += 2) {
            umin = std::min(umin, uv[i]), umax = std::max(umax, uv[i]);
            vmin = std::min(vmin, uv[i + 1]), vmax = std::max(vmax, uv[i + 1]);
        }
        for (int py = int(vmin * ph); py < int(std::ceil(vmax * ph)); ++py) {
            for (int px = int(umin * pw); px < int(std::ceil(umax * pw)); ++px) {
                if (alphaAt(page, px, py) < kSeen) continue;
                const float du = (px + 0.5f) / pw - uv[0];
                const float dv = (py + 0.5f) / ph - uv[1];
                const float s = (du * dv2 - du2 * dv) / det;
                const float t = (du1 * dv - du * dv1) / det;
                out.push_back({w[0] + (w[2] - w[0]) * s + (w[4] - w[0]) * t,
                               w[1] + (w[3] - w[1]) * s + (w[5] - w[1]) * t});
            }
        }
    }
}

std::vector<engine::Vec2> shownPoints(const engine::Skeleton& pose, const Texture& page) {
    std::vector<engine::Vec2> out;
    for (const engine::Slot& slot : pose.getSlots()) addShownPoints(pose, slot, page, out);
    return out;
}

engine::Rect boxOf(const std::vector<engine::Vec2>& points) {
    // Without points these limits stay as they are and the box gets a negative size, with its left
    // edge at 1e9. The box comparison below then fails instead of passing an invisible character.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vec2& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

RefPtr<Texture> pageOf(const engine::SkeletonData& data) {
    // Exactly one page is required because shownPoints reads all slots from a single picture.
    // Anything else gives null, which the callers assert on.
    if (!data.atlas || data.atlas->getPages().size() != 1) return RefPtr<Texture>();
    return picture(assets::kAssetDir + data.atlas->getPages()[0].name);
}

// The box the game tests a touch against, the skeleton's box, lies within a few units of what
// the character shows, on every side and in every frame of every animation
TEST(LetterSkeletons, TheirBoxHugsWhatShowsInEveryFrame) {
    constexpr float kHug = 4;
    constexpr int kFramesPerAnimation = 12;
    for (int n = 1; n <= 26; ++n) {
        std::string name(1, char('A' + n - 1));
        auto data = skeleton(name);
        ASSERT_TRUE(data) << name;
        RefPtr<Texture> page = pageOf(*data);
        ASSERT_TRUE(page) << name;
        for (const auto& animation : data->animations) {
            for (int f = 0; f < kFramesPerAnimation; ++f) {
                engine::Skeleton pose(data);
                pose.setToSetupPose();
                // Frames fall at 0/12 to 11/12 of the duration, leaving out the end, which has to
                // repeat the start for a loop. An animation of 1.2 seconds is sampled every 0.1.
                animation.apply(pose, animation.duration * float(f) / kFramesPerAnimation);
                pose.updateWorldTransform();
                auto box = pose.computeBounds();
                ASSERT_TRUE(box) << name;
                const engine::Rect shown = boxOf(shownPoints(pose, *page));
                const std::string at = name + " " + animation.name + " frame " + std::to_string(f);
                // Each difference is positive where the touch box reaches past the visible pixels,
                // and that excess is what the limit of 4 units holds down.
                EXPECT_LE(shown.getMinX() - box->getMinX(), kHug) << at;
                EXPECT_LE(box->getMaxX() - shown.getMaxX(), kHug) << at;
                EXPECT_LE(shown.getMinY() - box->getMinY(), kHug) << at;
                EXPECT_LE(box->getMaxY() - shown.getMaxY(), kHug) << at;
            }
        }
    }
}

// What a placed letter's body shows, not only its mesh, lies on the shadow's ink: a picture
// cut from the wrong place of its page would show beside the shadow or leave part of it bare
TEST(LetterSkeletons, EveryPlacedLetterShowsItsBodyOnItsShadow) {
    for (int n = 1; n <= 26; ++n) {
        const std::string word = letterOf(n).word;
        const std::vector<float> xs = rowXs(n);
        for (size_t i = 0; i < word.size(); ++i) {
            auto data = skeleton(std::string(1, word[i]));
            ASSERT_TRUE(data) << word[i];
            RefPtr<Texture> page = pageOf(*data);
            ASSERT_TRUE(page) << word[i];
            engine::Skeleton pose(data);
            pose.setToSetupPose();
            pose.scale = {kRowScale, kRowScale};
            pose.position = {kLetterTargets[n][i + 1].x, kLetterTargets[n][i + 1].y};
            pose.updateWorldTransform();
            engine::Slot* body = pose.findSlot("Body");
            ASSERT_TRUE(body && body->attachment) << word[i];
            std::vector<engine::Vec2> points;
            addShownPoints(pose, *body, *page, points);
            ASSERT_FALSE(points.empty()) << word[i];
            const engine::Rect shows = boxOf(points);
            RefPtr<Texture> shadow =
                picture(assets::kAssetDir + named("alphabet_%d_shadow.png", word[i] - 64));
            ASSERT_TRUE(shadow) << word[i];
            auto [left, right] = inkColumns(*shadow);
            auto [top, bottom] = inkRows(*shadow);
            const float half = shadow->getPixelsWide() / 2.0f;
            const float x0 = xs[i] + (left - half) * kRowScale;
            const float x1 = xs[i] + (right - half) * kRowScale;
            const float y1 = kRowY + (shadow->getPixelsHigh() / 2.0f - top) * kRowScale;
            const float y0 = kRowY + (shadow->getPixelsHigh() / 2.0f - bottom) * kRowScale;
            const std::string what = word + " letter " + std::to_string(i + 1);
            // Each side on its own, within a few pixels of the shadow's picture at row scale
            constexpr float kSide = 2.5f;
            EXPECT_NEAR(shows.getMinX(), x0, kSide) << what << " left";
            EXPECT_NEAR(shows.getMaxX(), x1, kSide) << what << " right";
            EXPECT_NEAR(shows.getMinY(), y0, kSide) << what << " bottom";
            EXPECT_NEAR(shows.getMaxY(), y1, kSide) << what << " top";
        }
    }
}

// Looping animations end where they begin, and every atlas page is there at its stated size
TEST(Skeletons, AnimationsLoopWithoutAJumpAndPagesMatchTheirAtlas) {
    std::vector<std::string> names;
    for (int n = 1; n <= 26; ++n) {
        names.push_back(std::string(1, char('A' + n - 1)));
        names.push_back(letterOf(n).object);
    }
    for (const std::string& name : names) {
        auto data = skeleton(name);
        for (const auto& animation : data->animations) {
            // Compares bone transforms only, so the loop check covers movement and not slot
            // colours or swapped pictures.
            std::vector<float> start = poseAt(data, animation, 0);
            std::vector<float> end = poseAt(data, animation, animation.duration);
            for (size_t i = 0; i < start.size(); ++i) {
                EXPECT_NEAR(start[i], end[i], 0.01) << name << " " << animation.name;
            }
        }
        ASSERT_TRUE(data->atlas) << name;
        for (const auto& page : data->atlas->getPages()) {
            RefPtr<Texture> t = picture(assets::kAssetDir + page.name);
            // A texture that isn't null may still be a placeholder, so both are ruled out before
            // its size is compared with the atlas.
            ASSERT_TRUE(t && !t->isPlaceholder()) << page.name;
            EXPECT_EQ(t->getPixelsWide(), page.width) << page.name;
            EXPECT_EQ(t->getPixelsHigh(), page.height) << page.name;
        }
    }
}

// In the egg an object idles at its catalogue scale over the egg's inside and under its front;
// at the finale it taps at the finale's scale, lowered by the finale's offset
TEST(WordObjects, HideInTheEggAndStandAlikeAtTheFinale) {
    const engine::Vec2 origin{519.99f, 265.33f};
    // Comes to (512, 454), 70 units above the middle of the window.
    const engine::Vec2 eggMiddle{kWindowW / 2.0f, kWindowH / 2.0f + 70};
    // Finale: how far the object is lowered and its scale (0 keeps the egg's)
    const std::map<int, std::pair<float, float>> finale = {
        {1, {0, 0}},       {2, {0, 0.8f}},    {6, {50, 0.5f}},   {7, {70, 0.5f}},
        {8, {70, 0.6f}},   {9, {0, 1}},       {11, {70, 0.6f}},  {15, {80, 0.6f}},
        {16, {100, 0.5f}}, {17, {100, 0.5f}}, {18, {100, 0.6f}}, {19, {100, 0.6f}},
        {20, {100, 1}},    {22, {100, 1}},    {25, {100, 0.6f}}, {26, {100, 0.6f}}};
    constexpr int kSteps = 6, kTimes = 6;
    std::vector<RefPtr<Texture>> fronts, insides;
    for (int step = 1; step <= kSteps; ++step) {
        fronts.push_back(picture(assets::kAssetDir + named("egg_up%d.png", step)));
        insides.push_back(picture(assets::kAssetDir + named("egg_down%d.png", step)));
        ASSERT_TRUE(fronts.back() && insides.back()) << step;
    }
    // The egg's alpha at a window point, 0 off its picture
    auto eggAlpha = [&](const Texture& t, engine::Vec2 p) {
        // Turns a window point into a pixel of an egg picture centred on eggMiddle. For a picture
        // 300 by 400 the left edge is 362 and the top 654, so (512, 454) is pixel (150, 200).
        // Rounding down rather than toward zero makes a point just left of the edge -1, not 0.
        const int x = int(std::floor(p.x - (eggMiddle.x - t.getPixelsWide() / 2.0f)));
        const int y = int(std::floor(eggMiddle.y + t.getPixelsHigh() / 2.0f - p.y));
        if (x < 0 || y < 0 || x >= t.getPixelsWide() || y >= t.getPixelsHigh()) return 0;
        return int(alphaAt(t, x, y));
    };
    std::vector<float> heights, bottoms;
    for (int n = 1; n <= 26; ++n) {
        const Letter l = letterOf(n);
        auto data = skeleton(l.object);
        ASSERT_TRUE(data) << l.object;
        EXPECT_EQ(data->problemCount, 0u) << l.object;
        RefPtr<Texture> page = pageOf(*data);
        ASSERT_TRUE(page) << l.object;
        for (const char* animation : {"Idle", "Idle_EB", "Tap", "Tap2"})
            ASSERT_TRUE(data->findAnimation(animation)) << l.object << " lacks " << animation;
        // Scale and position are set before the transforms are updated, so the points come back in
        // window coordinates and can be tested directly against the egg and the screen edges.
        auto posed = [&](const char* animation, float t, float scale, engine::Vec2 at) {
            engine::Skeleton pose(data);
            pose.setToSetupPose();
            pose.scale = {scale, scale};
            pose.position = at;
            data->findAnimation(animation)->apply(pose, t);
            pose.updateWorldTransform();
            return shownPoints(pose, *page);
        };
        for (const char* animation : {"Idle", "Idle_EB"}) {
            const float duration = data->findAnimation(animation)->duration;
            for (int i = 0; i < kTimes; ++i) {
                const auto points = posed(animation, duration * i / kTimes, l.objectScale, origin);
                for (int step = 1; step <= kSteps; ++step) {
                    // Until the front's top lifts the object is under the front; then it may
                    // show in the gap, but never outside the egg
                    int shown = 0;
                    for (const engine::Vec2& p : points) {
                        const int front = eggAlpha(*fronts[size_t(step - 1)], p);
                        const int inside = eggAlpha(*insides[size_t(step - 1)], p);
                        // Up to step 4 a point counts as showing unless the front is nearly opaque
                        // over it; from step 5 either layer will do, at half opacity. A point with
                        // front 200 and inside 255 counts at step 4 but not at step 5.
                        shown += step <= 4 ? front < 250 : std::max(front, inside) < 128;
                    }
                    EXPECT_EQ(shown, 0) << l.object << " " << animation << " shows beside the egg "
                                        << "at crack step " << step;
                }
            }
        }
        auto [drop, scale] = finale.count(n) ? finale.at(n) : std::pair<float, float>{0, 0.6f};
        if (scale == 0) scale = l.objectScale;
        // With y up, lowering means subtracting: a drop of 70 puts the object at 265.33 - 70 =
        // 195.33.
        const engine::Vec2 at{origin.x, origin.y - drop};
        // The first frame of Tap is taken as the standing pose, so heights and ground lines are
        // compared between objects at the same moment.
        const engine::Rect stands = boxOf(posed("Tap", 0, scale, at));
        heights.push_back(stands.size.height);
        bottoms.push_back(stands.getMinY());
        for (const char* animation : {"Tap", "Tap2"}) {
            const float duration = data->findAnimation(animation)->duration;
            for (int i = 0; i < kTimes; ++i) {
                const engine::Rect box = boxOf(posed(animation, duration * i / kTimes, scale, at));
                EXPECT_GE(box.getMinX(), 0) << l.object << " " << animation;
                EXPECT_LE(box.getMaxX(), kWindowW) << l.object << " " << animation;
                EXPECT_GE(box.getMinY(), 0) << l.object << " " << animation;
                EXPECT_LE(box.getMaxY(), kWindowH) << l.object << " " << animation;
            }
        }
    }
    // Every object reads as one size, standing on one ground line
    std::vector<float> sorted = heights;
    // Copies are sorted so that heights and bottoms keep letter order, which the last loop needs
    // for its index n - 1.
    std::sort(sorted.begin(), sorted.end());
    // With 26 values the median is the mean of the 13th and 14th, at indexes 12 and 13. A
    // different number of letters would need other indexes.
    const float median = (sorted[12] + sorted[13]) / 2;
    std::vector<float> grounds = bottoms;
    std::sort(grounds.begin(), grounds.end());
    const float ground = (grounds[12] + grounds[13]) / 2;
    for (int n = 1; n <= 26; ++n) {
        // Measuring against the median keeps one odd object from shifting the standard for the
        // rest. For a median of 200, heights from 160 to 250 pass.
        EXPECT_GE(heights[size_t(n - 1)], 0.8f * median) << letterOf(n).object;
        EXPECT_LE(heights[size_t(n - 1)], 1.25f * median) << letterOf(n).object;
        EXPECT_NEAR(bottoms[size_t(n - 1)], ground, 3.0f) << letterOf(n).object;
    }
}

}  // namespace

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/PopupClass.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaAllLettersTest : public PlayAreaFixture {};

struct Finale {
    const char* word;
    // How far the object moves down, and its scale
    float drop;
    float scale;
};

// Indexed by letter number
const Finale kFinales[27] = {
    {},
    {"APPLE", 0, 0.9f},
    {"BAT", 0, 0.8f},
    {"CRAB", 0, 0.6f},
    {"DRUM", 0, 0.6f},
    {"ELEPHANT", 0, 0.6f},
    {"FROG", 50, 0.5f},
    {"GIRAFFE", 70, 0.5f},
    {"HORSE", 70, 0.6f},
    {"IRON", 0, 1.0f},
    {"JELLY", 0, 0.6f},
    {"KOALA", 70, 0.6f},
    {"LAMP", 0, 0.6f},
    {"MOUSE", 0, 0.6f},
    {"NUT", 0, 0.6f},
    {"OCTOPUS", 80, 0.6f},
    {"PANDA", 100, 0.5f},
    {"QUAIL", 100, 0.5f},
    {"ROCKET", 100, 0.6f},
    {"SUN", 100, 0.6f},
    {"TURTLE", 100, 1.0f},
    {"UFO", 0, 0.6f},
    {"VASE", 100, 1.0f},
    {"WHALE", 0, 0.6f},
    {"XRAY", 0, 0.6f},
    {"YACHT", 100, 0.6f},
    {"ZEBRA", 100, 0.6f},
};

TEST_F(PlayAreaAllLettersTest, EveryLevelPlaysToItsFinale) {
    const Rect screenRect(0, 0, 1024, 768);
    // Each object's box as it starts to tap at the finale
    std::vector<float> heights, grounds;
    for (int n = 1; n <= 26; ++n) {
        const Finale& finale = kFinales[n];
        SCOPED_TRACE(finale.word);
        analytics.clear();
        playToJigsaw(n);
        ASSERT_EQ(play->view().word(), finale.word);

        placeAllPieces();
        for (int k = 1; k <= play->view().pieceCount(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(play->view().piece(k)->isVisible());
            EXPECT_TRUE(shows(play->view().pieceSlot(k), "Latter_" + std::to_string(n) + "_piece" +
                                                             std::to_string(k) + ".png"));
        }

        placeAllLetters();
        ASSERT_TRUE(play->view().isFinished());
        harness_.advance(0.35);
        for (int j = 1; j <= play->view().letterCount(); ++j) {
            SCOPED_TRACE(j);
            SkeletonNode* letter = play->view().letter(play->view().letterOnShadow(j));
            EXPECT_EQ(letter->getTag(), finale.word[j - 1]);
            EXPECT_EQ(letter->getPosition(), play->view().letterTarget(j));
            // The placed letter covers its shadow
            const Rect shadow = play->view().letterShadow(j)->getBoundingBox();
            EXPECT_TRUE(shadow.containsPoint(centre(letter)))
                << "letter at " << centre(letter).x << "," << centre(letter).y;
        }

        const double finaleAt = 0.5 + 0.9 * (play->view().letterCount() - 1) + 1.73;
        harness_.advance(finaleAt - 0.35 + 0.1);
        SkeletonNode* object = play->view().wordObject();
        EXPECT_TRUE(object->isVisible());
        EXPECT_FLOAT_EQ(object->getScale(), finale.scale);
        EXPECT_EQ(object->getPosition(), Vec2(519.99f, 265.33f - finale.drop));
        const Rect box = object->getBoundingBox();
        heights.push_back(box.size.height);
        grounds.push_back(box.getMinY());
        EXPECT_GT(box.size.width, 150) << "the object shows large";
        EXPECT_TRUE(screenRect.containsPoint(box.origin) &&
                    screenRect.containsPoint({box.getMaxX(), box.getMaxY()}))
            << "the object stands on screen";

        harness_.advance(7.0);
        EXPECT_EQ(
            std::count(analytics.begin(), analytics.end(), "event AlphabetEnd" + std::to_string(n)),
            1);
        harness_.advance(0.6);
        EXPECT_NE(screen<PopupClass>(), nullptr);
    }
    // At the finale every object reads as one size, standing on one ground line
    ASSERT_EQ(heights.size(), 26u);
    auto median = [](std::vector<float> values) {
        std::sort(values.begin(), values.end());
        return (values[12] + values[13]) / 2;
    };
    const float height = median(heights), ground = median(grounds);
    for (int n = 1; n <= 26; ++n) {
        EXPECT_GE(heights[size_t(n - 1)], 0.8f * height) << kFinales[n].word;
        EXPECT_LE(heights[size_t(n - 1)], 1.25f * height) << kFinales[n].word;
        EXPECT_NEAR(grounds[size_t(n - 1)], ground, 6.0f) << kFinales[n].word;
    }
}

// What a child sees of each letter's own ways: how far above the finger its character rides
// while carried, and whether as a word letter it comes in from the right, both at the hatch and
// after a wrong drop (the others come in from the left). Only B rides above the finger, by 100;
// only A and D walk from right to left
struct LetterWays {
    float lift;
    char letter;
    bool fromTheRight;
};

const LetterWays kWays[] = {
    {0, 'A', true},  {100, 'B', false}, {0, 'C', false}, {0, 'D', true},  {0, 'E', false},
    {0, 'F', false}, {0, 'G', false},   {0, 'H', false}, {0, 'I', false}, {0, 'J', false},
    {0, 'K', false}, {0, 'L', false},   {0, 'M', false}, {0, 'N', false}, {0, 'O', false},
    {0, 'P', false}, {0, 'Q', false},   {0, 'R', false}, {0, 'S', false}, {0, 'T', false},
    {0, 'U', false}, {0, 'V', false},   {0, 'W', false}, {0, 'X', false}, {0, 'Y', false},
    {0, 'Z', false},
};

TEST_F(PlayAreaAllLettersTest, EachLetterCarriesWalksAndComesBackItsOwnWay) {
    ASSERT_EQ(std::size(kWays), 26u);
    for (int n = 1; n <= 26; ++n) {
        const LetterWays& ways = kWays[n - 1];
        SCOPED_TRACE(ways.letter);
        open(n);
        harness_.advanceFrames(2);
        // Carried well above the line the character stops at, and let go far from its outline
        const Vec2 finger(600, 560);
        harness_.drag(onInk(play->view().character()), finger, 6);
        EXPECT_EQ(play->view().character()->getPosition(), finger + Vec2(0, ways.lift));

        revealLetter();
        hatchEgg();
        // The level's letter is the word's first: waiting off the side it walks in from
        SkeletonNode* own = play->view().letter(1);
        ASSERT_EQ(own->getTag(), ways.letter);
        if (ways.fromTheRight) {
            EXPECT_GE(own->getPositionX(), 1200);
        } else {
            EXPECT_LE(own->getPositionX(), -100);
        }

        // Let go over no shadow, it hops off to the right and walks in again from its side
        harness_.advance(1.2);
        ASSERT_TRUE(waitForLetter(1));
        ASSERT_EQ(carryLetter(1, [](int) { return Vec2(512, 520); }), 1);
        harness_.advance(0.7 + TestHarness::kFrame);
        const float backAt = own->getPositionX();
        if (ways.fromTheRight) {
            EXPECT_GE(backAt, 1140);
            EXPECT_LE(backAt, 1230);
        } else {
            // At the left edge, -150 to -100, at most a frame into its first step of 100 in 0.1 s
            EXPECT_GE(backAt, -150);
            EXPECT_LE(backAt, -100 + 100 * TestHarness::kFrame / 0.1);
        }
        harness_.advance(1);
        EXPECT_EQ(own->getPositionX() < backAt, ways.fromTheRight);
    }
}

}  // namespace

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaLogTest : public PlayAreaFixture {
protected:
    // The lines beginning with one of the starts, in the order written
    std::vector<std::string> linesStarting(std::initializer_list<const char*> starts) const {
        std::vector<std::string> out;
        for (const std::string& line : harness_.logLines())
            for (const char* start : starts)
                if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }
    size_t count(const std::string& line) const { return harness_.countLog(line); }
};

// The level writes its lines word for word as the game always has, its misspellings included.
// Only this test reads them: what the level holds is read through its view
TEST_F(PlayAreaLogTest, ALevelWritesItsLinesWordForWord) {
    // BAT: its B rides above the finger
    open(2);
    EXPECT_EQ(linesStarting({"json ", "animation ", "final total "}),
              (std::vector<std::string>{"json B", "animation B", "animation A", "animation T",
                                        "final total 6"}));
    revealLetter();
    EXPECT_GT(count("move b"), 0u);
    // Each touch writes the word's length plus one
    EXPECT_GT(count("lenth 4"), 0u);

    hatchEgg();
    for (int step = 2; step <= 7; ++step)
        EXPECT_EQ(count("chek countr " + std::to_string(step)), 1u) << step;
    EXPECT_EQ(count("done"), 1u);
    // The last tap's lift, where the egg's top was
    const Vec2 egg = centre(play->view().eggTop());
    EXPECT_GT(count(formatString("Vec2(%0.2f,%0.2f)", egg.x, egg.y)), 0u);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(count("vale of arr " + std::to_string(k)), 1u) << k;

    harness_.advance(1.2);
    placeAllPieces();
    placeAllLetters();
    harness_.advance(2.1);
    const int word[] = {'B', 'A', 'T'};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(count("anim tap " + std::to_string(k)), 0u);
        EXPECT_EQ(count("cound arry " + std::to_string(k)), 1u);
        const int c = word[k - 1];
        EXPECT_GT(count(formatString("set  %d tag  %d", c, c + 100)), 0u);
    }
    EXPECT_EQ(count("pirnt final total 6"), 3u);
    // Each placed letter's face fades 20 times, one line a slot: B, A and T all have a first
    // slot, only B a thirteenth
    EXPECT_EQ(count("print 0 "), 60u);
    EXPECT_EQ(count("print 12 "), 20u);
    EXPECT_EQ(count("lenth lastc 2"), 1u);
    EXPECT_EQ(count("count time 2"), 1u);
}

}  // namespace

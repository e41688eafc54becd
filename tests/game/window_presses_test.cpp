#include <string>
#include <vector>

#include "apps/autoplay/WindowPresses.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

using Kind = WindowPresses::Kind;
using Outcome = WindowPresses::Outcome;

// An item a press was meant for, and what the game's hold makes of that press
struct Asked {
    Kind kind;
    int index;
    Outcome outcome;
};

class WindowPressesTest : public PlayAreaFixture {
protected:
    static constexpr int kLetter = 4;

    void expectOutcomes(const std::string& held, const std::vector<Asked>& asked) {
        for (const Asked& a : asked)
            EXPECT_EQ(WindowPresses::outcomeOf(play->view(), a.kind, a.index), a.outcome)
                << held << ": asked for " << (a.kind == WindowPresses::Piece ? "piece " : "letter ")
                << a.index;
    }
};

}  // namespace

// A press is judged by what the game holds once it has begun: the item pressed is taken;
// another piece, a letter, the character or nothing is a miss of that kind, whichever kind the
// press was meant for
TEST_F(WindowPressesTest, APressIsJudgedByWhatTheGameHolds) {
    open(kLetter);
    harness_.advanceFrames(2);
    harness_.touchDown(onInk(play->view().character()));
    ASSERT_TRUE(play->view().holdsCharacter());
    expectOutcomes("the character", {{WindowPresses::Piece, 1, WindowPresses::Character},
                                     {WindowPresses::Letter, 1, WindowPresses::Character}});
    harness_.touchUp(onInk(play->view().character()));

    playToJigsaw(kLetter);
    harness_.advanceUntil([&] { return !letterAt(grip(2)); }, 10);
    harness_.touchDown(grip(2));
    ASSERT_EQ(play->view().heldPiece(), 2);
    expectOutcomes("piece 2", {{WindowPresses::Piece, 2, WindowPresses::Taken},
                               {WindowPresses::Piece, 1, WindowPresses::OtherPiece},
                               {WindowPresses::Piece, 3, WindowPresses::OtherPiece},
                               {WindowPresses::Letter, 1, WindowPresses::OtherPiece}});
    harness_.touchUp(grip(2));
    harness_.advance(1);

    const int k = waitForCatchableLetter();
    ASSERT_GT(k, 0);
    harness_.touchDown(onInk(play->view().letter(k)));
    const int caught = play->view().heldLetter();
    ASSERT_GT(caught, 0);
    const int other = caught % play->view().letterCount() + 1;
    expectOutcomes("a letter", {{WindowPresses::Letter, caught, WindowPresses::Taken},
                                {WindowPresses::Letter, other, WindowPresses::SomeLetter},
                                {WindowPresses::Piece, 1, WindowPresses::SomeLetter}});
    harness_.touchUp(onInk(play->view().letter(caught)));
    harness_.advance(1);

    // In the middle of the slots, where nothing is loose
    const Vec2 empty(512, 470);
    harness_.advanceUntil([&] { return !letterNear(empty); }, 10);
    harness_.touchDown(empty);
    ASSERT_EQ(play->view().heldPiece(), 0);
    ASSERT_FALSE(play->view().holdsCharacter());
    ASSERT_EQ(play->view().heldLetter(), 0);
    expectOutcomes("nothing", {{WindowPresses::Piece, 1, WindowPresses::Nothing},
                               {WindowPresses::Letter, 1, WindowPresses::Nothing}});
    harness_.touchUp(empty);
}

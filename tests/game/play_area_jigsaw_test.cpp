#include <cmath>

#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaJigsawTest : public PlayAreaFixture {
protected:
    void SetUp() override { playToJigsaw(1); }

    // Picks piece k up, carries it to the point and lets go there, with no letter in the way
    void dropPieceAt(int k, Vec2 point) {
        harness_.advanceUntil([&] { return !letterAt(grip(k)); }, 10);
        harness_.touchDown(grip(k));
        ASSERT_EQ(play->view().heldPiece(), k);
        // Held long enough for the lift to finish, as a child's drag is
        harness_.advance(0.3);
        harness_.touchMove(point);
        ASSERT_EQ(play->view().piece(k)->getPosition(), point);
        harness_.touchUp(point);
    }

    // A point at the distance from the home, on screen and well away from the piece's slot
    Vec2 awayFromHome(int k, float distance) const {
        const Vec2 home = play->view().pieceHome(k);
        for (Vec2 direction : {Vec2(0, -1), Vec2(0, 1), Vec2(1, 0), Vec2(-1, 0)}) {
            const Vec2 p = home + direction * distance;
            if (p.x > 20 && p.x < 1000 && p.y > 20 && p.y < 640 &&
                p.distance(play->view().pieceSlot(k)->getPosition()) > 60)
                return p;
        }
        ADD_FAILURE() << "no point " << distance << " from home " << k;
        return home;
    }
};

TEST_F(PlayAreaJigsawTest, APieceSnapsCloserThanThirtyUnitsFromItsSlot) {
    struct Case {
        float offset;
        bool snaps;
    };
    for (Case c : {Case{29.9f, true}, Case{30, false}}) {
        SCOPED_TRACE(c.offset);
        playToJigsaw(1);
        harness_.audio().clear();
        const int before = play->view().stepsDone();
        // The first slot of A stands on whole units, so the offset is exact
        Sprite* slot = play->view().pieceSlot(1);
        ASSERT_EQ(slot->getPosition(), Vec2(512, 434));
        dropPieceAt(1, slot->getPosition() + Vec2(0, c.offset));
        EXPECT_EQ(play->view().heldPiece(), 0);
        EXPECT_EQ(played("Put_1.mp3"), c.snaps);
        EXPECT_EQ(play->view().stepsDone(), before + (c.snaps ? 1 : 0));
        harness_.advance(0.4);
        if (c.snaps) {
            EXPECT_EQ(play->view().piece(1)->getOpacity(), 254);
            EXPECT_FALSE(play->view().piece(1)->isVisible());
            EXPECT_EQ(play->view().piece(1)->getPosition(), slot->getPosition());
            EXPECT_TRUE(shows(slot, "Latter_1_piece1.png")) << "the slot shows the piece";
            EXPECT_FLOAT_EQ(slot->getScale(), 1.0f);
        } else {
            EXPECT_TRUE(play->view().isPieceLoose(1));
            EXPECT_EQ(play->view().piece(1)->getPosition(), play->view().pieceHome(1));
            EXPECT_TRUE(shows(slot, "Latter_1_pieceShadow_1.png"));
        }
    }
}

TEST_F(PlayAreaJigsawTest, AMissedPieceReturnsHomeInTimeByItsDistance) {
    struct Case {
        int piece;
        float distance;
        bool wrongSound;
    };
    const Case cases[] = {{1, 0, false}, {2, 35, false}, {3, 35.5f, true}, {4, 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const Vec2 drop = awayFromHome(c.piece, c.distance);
        harness_.audio().clear();
        dropPieceAt(c.piece, drop);
        EXPECT_EQ(played("Wrong13.mp3"), c.wrongSound);
        Sprite* piece = play->view().piece(c.piece);
        const double seconds = c.distance * 0.1 / 150;
        if (seconds > 0.05) {
            EXPECT_EQ(piece->getLocalZOrder(), 3);
            harness_.advance(seconds / 2);
            EXPECT_NE(piece->getPosition(), play->view().pieceHome(c.piece)) << "still on its way";
            EXPECT_FALSE(play->view().isPieceLoose(c.piece));
            harness_.touchDown(piece->getPosition());
            EXPECT_NE(play->view().heldPiece(), c.piece) << "a returning piece cannot be picked";
            harness_.touchUp(piece->getPosition());
        }
        harness_.advance(seconds / 2 + 2 * TestHarness::kFrame);
        EXPECT_EQ(piece->getPosition(), play->view().pieceHome(c.piece));
        EXPECT_FLOAT_EQ(piece->getScale(), 0.85f);
        EXPECT_EQ(piece->getLocalZOrder(), 0);
        EXPECT_TRUE(play->view().isPieceLoose(c.piece));
    }
    EXPECT_EQ(play->view().stepsDone(), 0);
}

TEST_F(PlayAreaJigsawTest, OtherLoosePiecesHideDuringADragAndComeBack) {
    placePiece(5);
    for (bool snaps : {false, true}) {
        SCOPED_TRACE(snaps);
        harness_.advanceUntil([&] { return !letterAt(grip(1)); }, 10);
        harness_.touchDown(grip(1));
        harness_.advanceFrames(1);
        for (int k = 2; k <= 4; ++k) EXPECT_FALSE(play->view().piece(k)->isVisible()) << k;
        EXPECT_TRUE(play->view().piece(1)->isVisible());
        EXPECT_EQ(play->view().piece(1)->getLocalZOrder(), 4);
        const Vec2 to = snaps ? play->view().pieceSlot(1)->getPosition() : awayFromHome(1, 200);
        harness_.touchMove(to);
        harness_.touchUp(to);
        for (int k = 2; k <= 4; ++k) EXPECT_TRUE(play->view().piece(k)->isVisible()) << k;
        EXPECT_FALSE(play->view().piece(5)->isVisible()) << "a placed piece stays hidden";
        harness_.advance(0.3);
    }
}

TEST_F(PlayAreaJigsawTest, APlacedPieceCannotBePickedAgain) {
    placePiece(2);
    const int steps = play->view().stepsDone();
    const Vec2 slot = play->view().pieceSlot(2)->getPosition();
    harness_.advanceUntil([&] { return !letterAt(slot); }, 10);
    harness_.touchDown(slot);
    EXPECT_EQ(play->view().heldPiece(), 0);
    EXPECT_EQ(play->view().heldLetter(), 0) << "nor a letter";
    harness_.touchMove({700, 600});
    harness_.touchUp({700, 600});
    EXPECT_EQ(play->view().stepsDone(), steps);
    EXPECT_EQ(play->view().piece(2)->getPosition(), slot);
}

// Over: the letter's ink covers a point of the piece's ink; a box's empty corner is not over it
TEST_F(PlayAreaJigsawTest, AWalkingLetterOverAPieceIsCaughtInsteadOfThePiece) {
    int piece = 0;
    Vec2 point;
    ASSERT_TRUE(harness_.advanceUntil(
        [&] {
            for (int k = 1; k <= play->view().pieceCount(); ++k) {
                const Vec2 ink = onInk(play->view().piece(k));
                for (int i = 1; i <= play->view().letterCount(); ++i) {
                    const ShownPixels letter(play->view().letter(i),
                                             ShownPixels::Extent::WithChildren, play);
                    if (play->view().isLetterLoose(i) && letter.alphaAt(ink) >= 0.9f) {
                        piece = k;
                        point = ink;
                    }
                }
            }
            return piece > 0;
        },
        30));
    harness_.touchDown(point);
    EXPECT_EQ(play->view().heldPiece(), 0);
    EXPECT_NE(play->view().heldLetter(), 0);
    EXPECT_GT(play->view().heldLetter(), 0);
    harness_.touchUp(point);
}

}  // namespace

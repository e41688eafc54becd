#include <string>
#include <vector>

#include "tests/fixtures/engine/MemoryTexture.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

Texture* square40() {
    return shapeTexture(40, 40, [](int, int) { return true; });
}

// 60 units a side, ink only in its left half: the right half of its box is an empty corner
Texture* leftHalf60() {
    return shapeTexture(60, 60, [](int x, int) { return x < 30; });
}

// What a touch took, read from the scene once it began
struct Taken {
    int piece = 0;
    int letter = 0;
    bool character = false;
    bool operator==(const Taken&) const = default;
};

std::string describe(const Taken& t) {
    return "piece " + std::to_string(t.piece) + ", letter " + std::to_string(t.letter) +
           (t.character ? ", the character" : "");
}

// Pieces, letters and the character laid out by hand in the jigsaw of APPLE, with pictures whose
// ink is known, so each touch's answer follows from the geometry. Letters show their picture as a
// stand-in does: the skeleton hidden, the picture a child, the node's feet at its bottom middle
class PlayAreaTouchTest : public PlayAreaFixture {
protected:
    void SetUp() override {
        playToJigsaw(1);
        ASSERT_GE(play->view().pieceCount(), 3);
        for (int k = 1; k <= play->view().letterCount(); ++k)
            stillAt(play->view().letter(k), kAway);
        for (int k = 1; k <= play->view().pieceCount(); ++k) stillAt(play->view().piece(k), kAway);
    }

    static void stillAt(Node* node, Vec2 at) {
        node->stopAllActions();
        node->setScale(1);
        node->setVisible(true);
        node->setPosition(at);
    }

    void piece(int k, Texture* shape, Vec2 centre) {
        play->view().piece(k)->setTexture(shape);
        stillAt(play->view().piece(k), centre);
    }

    static void standIn(SkeletonNode* node, Texture* shape, Vec2 bottomMiddle) {
        node->removeAllChildrenWithCleanup(true);
        node->setSkeletonHidden(true);
        Sprite* shown = Sprite::createWithTexture(shape);
        const Size size = shown->getContentSize();
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0});
        shown->setPosition(size.width / 2, size.height / 2);
        node->addChild(shown);
        stillAt(node, bottomMiddle);
    }

    // Touches the layer's point and tells what the touch took, then lifts and sets everything
    // back where it was, still
    Taken touch(Vec2 point) {
        std::vector<Node*> nodes;
        nodes.reserve(1 + size_t(play->view().letterCount()) + size_t(play->view().pieceCount()));
        nodes.push_back(play->view().character());
        for (int k = 1; k <= play->view().letterCount(); ++k)
            nodes.push_back(play->view().letter(k));
        for (int k = 1; k <= play->view().pieceCount(); ++k) nodes.push_back(play->view().piece(k));
        std::vector<Vec2> where;
        where.reserve(nodes.size());
        for (Node* node : nodes) where.push_back(node->getPosition());

        const Vec2 finger = play->convertToWorldSpace(point);
        harness_.touchDown(finger);
        const Taken taken{play->view().heldPiece(), play->view().heldLetter(),
                          play->view().holdsCharacter()};
        harness_.touchUp(finger);
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] == play->view().character() && nodes[i]->getScale() == 0) continue;
            stillAt(nodes[i], where[i]);
        }
        return taken;
    }

    struct Case {
        Vec2 point;
        Taken taken;
        const char* why;
    };
    void expectTouches(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + " at " + std::to_string(c.point.x) + "," +
                         std::to_string(c.point.y));
            const Taken taken = touch(c.point);
            EXPECT_EQ(taken, c.taken) << "took " << describe(taken);
        }
    }

    static constexpr Vec2 kAway{-3000, -3000};
};

// The letter's box spans x 200 to 260 and y 270 to 330, its ink only x 200 to 230; piece 1 spans
// x 220 to 260 and y 280 to 320, under both the ink's edge and the empty half
TEST_F(PlayAreaTouchTest, ALetterTakesTheTouchWhereItsInkIsNotWhereItsBoxIs) {
    standIn(play->view().letter(1), leftHalf60(), {230, 270});
    piece(1, square40(), {240, 300});
    expectTouches({
        {{250, 300}, {1, 0, false}, "the letter's empty half over the piece"},
        {{225, 300}, {0, 1, false}, "the letter's ink over the piece: letters are asked first"},
        {{235, 300}, {1, 0, false}, "the piece's ink within the letter's margin"},
        {{210, 300}, {0, 1, false}, "the letter's ink alone"},
        {{255, 329}, {}, "the letter's empty corner, 9 above the piece and 25 from the ink"},
    });
}

// A lone piece, 40 units a side around (500, 400): 6 units off any of its sides still takes it,
// 10 units off takes nothing
TEST_F(PlayAreaTouchTest, ATouchWithinAFingersMarginOfAPieceTakesItOnBothAxesAndSides) {
    piece(2, square40(), {500, 400});
    expectTouches({
        {{474, 400}, {2, 0, false}, "6 left"},
        {{526, 400}, {2, 0, false}, "6 right"},
        {{500, 374}, {2, 0, false}, "6 below"},
        {{500, 426}, {2, 0, false}, "6 above"},
        {{470, 400}, {}, "10 left"},
        {{530, 400}, {}, "10 right"},
        {{500, 370}, {}, "10 below"},
        {{500, 430}, {}, "10 above"},
    });
}

// The same margin for a letter's ink, on the side of its empty half too: 6 units right of the
// ink is inside the letter's box, 10 units left of it is outside
TEST_F(PlayAreaTouchTest, ATouchWithinAFingersMarginOfALettersInkTakesIt) {
    standIn(play->view().letter(3), leftHalf60(), {630, 400});
    expectTouches({
        {{594, 430}, {0, 3, false}, "6 left of the ink"},
        {{636, 430}, {0, 3, false}, "6 right of the ink, in the box"},
        {{615, 394}, {0, 3, false}, "6 below"},
        {{615, 466}, {0, 3, false}, "6 above"},
        {{590, 430}, {}, "10 left"},
        {{640, 430}, {}, "10 right, in the box"},
        {{615, 390}, {}, "10 below"},
        {{615, 470}, {}, "10 above"},
    });
}

// Two pieces 6 units apart, then a letter and a piece 6 units apart: in the gap the nearer shape
// takes the touch, whichever is asked first
TEST_F(PlayAreaTouchTest, BetweenTwoMarginsTheNearestShapeWins) {
    piece(1, square40(), {320, 400});
    piece(2, square40(), {366, 400});
    standIn(play->view().letter(2), leftHalf60(), {630, 370});
    piece(3, square40(), {656, 400});
    expectTouches({
        {{342, 400}, {1, 0, false}, "2 from piece 1, 4 from piece 2"},
        {{344, 400}, {2, 0, false}, "4 from piece 1, 2 from piece 2"},
        {{632, 400}, {0, 2, false}, "2 from the letter's ink, 4 from piece 3"},
        {{634, 400}, {3, 0, false}, "4 from the letter's ink, 2 from piece 3"},
    });
}

// The character on the stage again, a 40 unit square from x 580 to 620 and y 380 to 420, and a
// piece from x 610 to 650: both are held where both show, one alone elsewhere
TEST_F(PlayAreaTouchTest, TheCharacterIsTakenByItsShapeAndHeldWithAPieceOnlyWhereBothShow) {
    standIn(play->view().character(), square40(), {600, 380});
    piece(1, square40(), {630, 400});
    expectTouches({
        {{590, 400}, {0, 0, true}, "the character alone"},
        {{615, 400}, {1, 0, true}, "both show"},
        {{605, 400}, {0, 0, true}, "the character, 5 from the piece"},
        {{640, 400}, {1, 0, false}, "the piece alone"},
        {{625, 400}, {1, 0, false}, "the piece, 5 from the character"},
        {{574, 400}, {0, 0, true}, "6 left of the character"},
        {{570, 400}, {}, "10 left of the character"},
        {{600, 426}, {0, 0, true}, "6 above the character"},
        {{600, 430}, {}, "10 above the character"},
    });
}

// A piece at 254 is placed or not in play yet: its ink does not take a touch, and a loose piece
// beside it takes it by its margin
TEST_F(PlayAreaTouchTest, APlacedPieceIsNotTakenWhereItShows) {
    piece(1, square40(), {400, 400});
    play->view().piece(1)->setOpacity(254);
    piece(2, square40(), {446, 400});
    expectTouches({
        {{400, 400}, {}, "the middle of the placed piece"},
        {{422, 400}, {2, 0, false}, "the placed piece's edge, 4 from the loose one"},
    });
}

// Where two loose pieces show under the finger the lower index is taken, whichever is drawn on
// top
TEST_F(PlayAreaTouchTest, OfTwoOverlappingPiecesTheLowerIndexIsTaken) {
    piece(1, square40(), {400, 400});
    piece(2, square40(), {420, 400});
    for (int top : {1, 2}) {
        SCOPED_TRACE("piece " + std::to_string(top) + " on top");
        play->view().piece(top)->setLocalZOrder(10);
        play->view().piece(3 - top)->setLocalZOrder(0);
        expectTouches({
            {{410, 400}, {1, 0, false}, "where both show"},
            {{435, 400}, {2, 0, false}, "where only piece 2 shows"},
        });
    }
}

// A piece taken by its margin is carried as any other: it follows the finger and snaps onto its
// slot closer than 30 units
TEST_F(PlayAreaTouchTest, APieceTakenByItsMarginIsDroppedOnItsSlotAsAnyOther) {
    piece(1, square40(), {500, 400});
    const Vec2 slot = play->view().pieceSlot(1)->getPosition();
    const Vec2 edge = play->convertToWorldSpace({474, 400});
    harness_.touchDown(edge);
    ASSERT_EQ(play->view().heldPiece(), 1);
    harness_.touchMove(play->convertToWorldSpace(slot + Vec2(20, 0)));
    harness_.touchUp(play->convertToWorldSpace(slot + Vec2(20, 0)));
    EXPECT_EQ(play->view().stepsDone(), 1);
    EXPECT_EQ(play->view().piece(1)->getOpacity(), 254);
    EXPECT_EQ(play->view().piece(1)->getPosition(), slot);
}

// A letter carried onto a shadow of another letter hops off and leaves the brush on that shadow.
// That shadow's own letter, tapped and let go without a move, is judged where the finger was, far
// from the row, not where the earlier drag left the brush
TEST_F(PlayAreaTouchTest, ALetterTappedWithoutAMoveIsJudgedWhereTheFingerIs) {
    // APPLE: letter 1 is A, shadow 4 and letter 4 are L
    ASSERT_EQ(play->view().letter(1)->getTag(), 'A');
    ASSERT_EQ(play->view().letter(4)->getTag(), 'L');
    ASSERT_EQ(play->view().letterShadow(4)->getTag() - 100, 'L');
    const Vec2 lShadow = play->view().letterShadow(4)->getPosition();
    standIn(play->view().letter(1), leftHalf60(), {700, 450});
    harness_.touchDown(play->convertToWorldSpace({680, 480}));
    ASSERT_EQ(play->view().heldLetter(), 1);
    harness_.touchMove(play->convertToWorldSpace(lShadow));
    harness_.touchUp(play->convertToWorldSpace(lShadow));
    ASSERT_TRUE(play->view().isLetterLoose(1)) << "A does not fit L's shadow";
    stillAt(play->view().letter(1), kAway);

    standIn(play->view().letter(4), leftHalf60(), {300, 450});
    harness_.touchDown(play->convertToWorldSpace({280, 480}));
    ASSERT_EQ(play->view().heldLetter(), 4);
    harness_.touchUp(play->convertToWorldSpace({280, 480}));
    EXPECT_TRUE(play->view().isLetterLoose(4));
    EXPECT_TRUE(play->view().isShadowFree(4));
    EXPECT_EQ(play->view().stepsDone(), 0);
    EXPECT_EQ(animationOf(play->view().letter(4)), "Jump") << "it hops off";
}

}  // namespace

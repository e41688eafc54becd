#include <map>

#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaLettersTest : public PlayAreaFixture {
protected:
    // Waits for letter k and carries it to shadow j
    void dropLetterOn(int k, int j) {
        ASSERT_TRUE(waitForLetter(k)) << "letter " << k << " never came by";
        const int caught =
            carryLetter(k, [&](int) { return play->view().letterShadow(j)->getPosition(); });
        ASSERT_EQ(caught, k);
    }
    bool placedOn(int k, int j) const {
        return play->view().letterOnShadow(j) == k && play->view().isLetterPlaced(k) &&
               play->view().letter(k)->getPosition() == play->view().letterTarget(j);
    }
};

TEST_F(PlayAreaLettersTest, EitherPFillsEitherPShadow) {
    playToJigsaw(1);
    harness_.audio().clear();
    dropLetterOn(2, 3);
    const double droppedAt = harness_.time();
    EXPECT_TRUE(placedOn(2, 3));
    EXPECT_EQ(play->view().stepsDone(), 1);
    EXPECT_FALSE(play->view().holdsCharacter());
    EXPECT_EQ(play->view().heldLetter(), 0);
    EXPECT_EQ(play->view().letterShadow(3)->getOpacity(), 254);
    harness_.advance(0.35);
    EXPECT_FLOAT_EQ(play->view().letter(2)->getScale(), 0.6f);
    EXPECT_EQ(play->view().letterShadow(3)->getOpacity(), 0);
    EXPECT_EQ(play->view().letter(2)->getLocalZOrder(), 0);
    bool sounded = false;
    for (const auto& call : audioCalls("playEffect"))
        if (call.file == "AlphaVocal16.mp3") sounded = std::abs(call.time - droppedAt - 0.1) < 0.03;
    EXPECT_TRUE(sounded) << "P's sound 0.1 s after the drop";

    dropLetterOn(3, 2);
    EXPECT_TRUE(placedOn(3, 2));
    EXPECT_EQ(play->view().stepsDone(), 2);
}

TEST_F(PlayAreaLettersTest, AWrongDropHopsOffAndWalksAgain) {
    struct Case {
        int letter;
        int shadow;
        bool walksLeft;
    };
    // A hops off and walks back from the right; L is thrown to the left edge and walks right
    const Case cases[] = {{1, 4, true}, {4, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        playToJigsaw(1);
        dropLetterOn(c.letter, c.shadow);
        SkeletonNode* letter = play->view().letter(c.letter);
        EXPECT_TRUE(play->view().isShadowFree(c.shadow));
        EXPECT_TRUE(play->view().isLetterLoose(c.letter));
        EXPECT_EQ(play->view().stepsDone(), 0);
        EXPECT_EQ(animationOf(letter), "Jump");
        harness_.advance(0.7 - TestHarness::kFrame);
        // One frame before the hop ends, walking on from there in the same frame
        EXPECT_LT(letter->getPosition().distance({1115.67f, 297.14f}), 40);
        harness_.advance(2 * TestHarness::kFrame);
        EXPECT_EQ(animationOf(letter), "Walk");
        EXPECT_EQ(letter->getLocalZOrder(), 3);
        const float startX = letter->getPositionX();
        if (c.walksLeft) {
            EXPECT_GE(startX, 1140);
            EXPECT_LE(startX, 1230);
        } else {
            EXPECT_GE(startX, -150);
            EXPECT_LE(startX, -100);
        }
        harness_.advance(1);
        EXPECT_EQ(letter->getPositionX() < startX, c.walksLeft);
    }
}

TEST_F(PlayAreaLettersTest, AFilledShadowTakesNoSecondLetter) {
    playToJigsaw(1);
    dropLetterOn(2, 2);
    ASSERT_TRUE(placedOn(2, 2));
    dropLetterOn(3, 2);
    EXPECT_EQ(play->view().letterOnShadow(2), 2);
    EXPECT_TRUE(play->view().isLetterLoose(3));
    EXPECT_EQ(animationOf(play->view().letter(3)), "Jump");
    EXPECT_EQ(play->view().stepsDone(), 1);
}

TEST_F(PlayAreaLettersTest, AAndDWalkFromTheRightEachInItsTurn) {
    for (int level : {1, 4}) {
        SCOPED_TRACE(level);
        open(level);
        revealLetter();
        hatchEgg();
        std::map<int, float> startX;
        for (int k = 1; k <= play->view().letterCount(); ++k) {
            startX[k] = play->view().letter(k)->getPositionX();
            const int tag = play->view().letter(k)->getTag();
            if (tag == 'A' || tag == 'D')
                EXPECT_GE(startX[k], 1200) << char(tag);
            else
                EXPECT_LE(startX[k], -100) << char(tag);
        }
        // The i-th of the walking order waits 0.3 + 0.5 (i - 1) s
        const double hatchedAt = harness_.time();
        for (int i = 1; i <= play->view().letterCount(); ++i) {
            SCOPED_TRACE(i);
            SkeletonNode* letter = play->view().letter(play->view().walkingOrder(i));
            const float x0 = startX[play->view().walkingOrder(i)];
            const double wait = 0.3 + 0.5 * (i - 1);
            harness_.advance(hatchedAt + wait - 0.05 - harness_.time());
            EXPECT_EQ(letter->getPositionX(), x0);
            harness_.advance(hatchedAt + wait + 0.1 - harness_.time());
            const int tag = letter->getTag();
            EXPECT_NE(letter->getPositionX(), x0);
            EXPECT_EQ(letter->getPositionX() < x0, tag == 'A' || tag == 'D');
        }
    }
}

TEST_F(PlayAreaLettersTest, APlacedLetterFadesItsFaceAndLimbs) {
    playToJigsaw(1);
    dropLetterOn(1, 1);
    harness_.advance(2.1);
    SkeletonNode* placed = play->view().letter(1);
    EXPECT_EQ(animationOf(placed), "Idle");
    for (const std::string& name : kFaceSlotNames[1])
        EXPECT_FLOAT_EQ(placed->findSlot(name)->color.a, 0.07f) << name;
    // The other letters keep their faces
    EXPECT_FLOAT_EQ(play->view().letter(2)->findSlot("Eyeball")->color.a, 1.0f);
}

TEST_F(PlayAreaLettersTest, OneChatterSoundAtATime) {
    // How many seconds each chatter sound holds the floor. No other chatter may start within that
    // time.
    const std::map<std::string, double> busy = {
        {"funny1.mp3", 0.86}, {"funny2.mp3", 0.96}, {"funny3.mp3", 0.47}, {"funny4.mp3", 0.91},
        {"funny5.mp3", 0.91}, {"funny6.mp3", 1.01}, {"funny7.mp3", 3.2},  {"funny8.mp3", 1.58}};
    playToJigsaw(7);
    harness_.audio().clear();
    harness_.advance(20);
    double freeAt = 0;
    int chatters = 0;
    for (const auto& call : audioCalls("playEffect")) {
        auto found = busy.find(call.file);
        if (found == busy.end()) continue;
        // With funny7 started at 2.0 s, for instance, the next chatter may come at 5.2 s at the
        // earliest. The tiny margin absorbs rounding.
        EXPECT_GE(call.time, freeAt - 1e-6) << call.file << " over another chatter";
        freeAt = call.time + found->second;
        ++chatters;
    }
    // Without enough chatter the loop above would have compared nothing and still passed.
    EXPECT_GT(chatters, 5);
}

TEST_F(PlayAreaLettersTest, CatchingALetterStopsItsWalkAndChatter) {
    playToJigsaw(1);
    ASSERT_TRUE(waitForLetter(5));
    SkeletonNode* letter = play->view().letter(5);
    harness_.touchDown(onInk(letter));
    EXPECT_NE(play->view().heldLetter(), 0);
    EXPECT_EQ(play->view().heldLetter(), 5);
    EXPECT_EQ(letter->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(letter->getLocalZOrder(), 4);
    EXPECT_EQ(animationOf(letter), "Tap");
    EXPECT_TRUE(played("funny3.mp3"));
    harness_.touchMove({500, 500});
    EXPECT_EQ(letter->getPosition(), Vec2(500, 500));
    EXPECT_EQ(play->view().brush()->getPosition(), Vec2(500, 500));
    harness_.touchUp({500, 500});
}

}  // namespace

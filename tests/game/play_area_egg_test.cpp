#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaEggTest : public PlayAreaFixture {
protected:
    // Picks the character up by its ink near its middle, carries it to the finger points and lets
    // go
    void carryCharacter(std::initializer_list<Vec2> fingers) {
        Vec2 last = onInk(play->view().character());
        harness_.touchDown(last);
        for (Vec2 finger : fingers) {
            harness_.advanceFrames(1);
            harness_.touchMove(finger);
            last = finger;
        }
        harness_.touchUp(last);
    }
    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& call : audioCalls("playEffect")) count += call.file == file;
        return count;
    }
};

TEST_F(PlayAreaEggTest, TheCharacterIsAcceptedCloserThanAHundredUnits) {
    struct Case {
        float distance;
        bool accepted;
    };
    for (Case c : {Case{99.9f, true}, Case{100, false}}) {
        SCOPED_TRACE(c.distance);
        open(1);
        harness_.advanceFrames(2);
        harness_.audio().clear();
        const Vec2 drop = play->view().outline()->getPosition() + Vec2(0, c.distance);
        carryCharacter({{700, 500}, drop});
        ASSERT_EQ(play->view().character()->getPosition(), drop);
        EXPECT_FALSE(play->view().holdsCharacter());
        EXPECT_EQ(play->view().heldLetter(), 0);
        const auto loops = audioCalls("playEffect");
        ASSERT_FALSE(loops.empty());
        EXPECT_EQ(loops[0].file, "Chipmunks_sound.mp3");
        EXPECT_TRUE(loops[0].loop);
        EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
        harness_.advance(1.1);
        if (c.accepted) {
            EXPECT_TRUE(shows(play->view().outline(), "alphabet_1.png"));
            EXPECT_EQ(play->view().character()->getScale(), 0);
            EXPECT_EQ(play->view().outline()->getPosition(), Vec2(141.61f, 215.28f));
            EXPECT_EQ(play->view().eggWrapper()->getScale(), 1);
            const auto sounds = audioCalls("playEffect");
            ASSERT_EQ(sounds.size(), 2u);
            EXPECT_EQ(sounds[1].file, "AlphaVocal1.mp3");
            EXPECT_NEAR(sounds[1].time - loops[0].time, 0.1, 0.04);
        } else {
            EXPECT_TRUE(shows(play->view().outline(), "alphabet_1_shadow.png"));
            EXPECT_EQ(animationOf(play->view().character()), "Jump");
            EXPECT_EQ(play->view().character()->getScale(), 1);
            EXPECT_EQ(play->view().eggWrapper()->getScale(), 0);
        }
    }
}

TEST_F(PlayAreaEggTest, TheCharacterStopsAtTheLineAndBRidesAboveTheFinger) {
    struct Case {
        int letter;
        Vec2 lastAbove;
        Vec2 standsAt;
    };
    const Case cases[] = {
        {1, {600, 300}, {600, 300}},
        {2, {700, 300}, {700, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        open(c.letter);
        harness_.advanceFrames(2);
        harness_.clearLog();
        Vec2 grip = onInk(play->view().character());
        harness_.touchDown(grip);
        EXPECT_EQ(animationOf(play->view().character()), "Tap");
        harness_.touchMove(c.lastAbove);
        harness_.touchMove({620, 170});
        harness_.touchMove({650, 120});
        EXPECT_EQ(play->view().character()->getPosition(), c.standsAt);
        harness_.touchUp({650, 120});
        EXPECT_EQ(play->view().character()->getPosition(), c.standsAt);
        EXPECT_EQ(animationOf(play->view().character()), "Jump");
    }
}

TEST_F(PlayAreaEggTest, TwoWrapperTapsAndSixShellTapsHatchTheEgg) {
    open(1);
    harness_.advanceFrames(2);
    carryCharacter({play->view().outline()->getPosition()});
    // Still growing at 0.95 s: taps do not count
    harness_.advance(0.95);
    ASSERT_GT(play->view().eggWrapper()->getScale(), 0);
    ASSERT_LT(play->view().eggWrapper()->getScale(), 1);
    harness_.audio().clear();
    harness_.tap(centre(play->view().eggWrapper()));
    EXPECT_EQ(play->view().eggCrackStep(), 1);
    EXPECT_EQ(effectCount("Eggcrek.mp3"), 0);
    harness_.advance(0.2);

    harness_.tap(centre(play->view().eggWrapper()));
    EXPECT_EQ(play->view().eggCrackStep(), 2);
    EXPECT_TRUE(shows(play->view().eggWrapper(), "egg_wraper_2.png"));
    EXPECT_EQ(play->view().wordObject()->getScale(), 0.9f) << "the apple shows inside the egg";
    harness_.tap(centre(play->view().eggWrapper()));
    EXPECT_EQ(play->view().eggCrackStep(), 1);
    EXPECT_FALSE(play->view().eggWrapper()->isVisible());

    for (int step = 2; step <= 6; ++step) {
        harness_.tap(centre(play->view().eggTop()));
        EXPECT_EQ(play->view().eggCrackStep(), step);
        EXPECT_TRUE(shows(play->view().eggTop(), "egg_up" + std::to_string(step) + ".png"));
        EXPECT_TRUE(shows(play->view().eggBottom(), "egg_down" + std::to_string(step) + ".png"));
    }
    EXPECT_EQ(play->view().phase(), PlayAreaView::Phase::Egg);
    harness_.audio().clear();
    harness_.tap(centre(play->view().eggTop()));
    const double hatchedAt = harness_.time();
    EXPECT_EQ(play->view().eggCrackStep(), 7);
    EXPECT_EQ(play->view().phase(), PlayAreaView::Phase::Building);
    EXPECT_FALSE(play->view().eggTop()->isVisible());
    EXPECT_FALSE(play->view().eggBottom()->isVisible());
    EXPECT_FALSE(play->view().wordObject()->isVisible());
    EXPECT_FALSE(play->view().outline()->isVisible());
    EXPECT_EQ(effectCount("Eggcrek.mp3"), 1);

    // The assembled letter first, then the pieces fly to their homes and come loose
    for (int k = 1; k <= play->view().pieceCount(); ++k) {
        EXPECT_EQ(play->view().piece(k)->getScale(), 1);
        EXPECT_EQ(play->view().pieceSlot(k)->getScale(), 1);
        EXPECT_EQ(play->view().piece(k)->getPosition(), play->view().pieceSlot(k)->getPosition());
    }
    harness_.advance(0.35);
    for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(play->view().letterShadow(j)->getScale(), 0.6f);
    harness_.advance(0.7);
    for (int k = 1; k <= play->view().pieceCount(); ++k)
        EXPECT_FALSE(play->view().isPieceLoose(k)) << k;
    harness_.advance(0.07);
    for (int k = 1; k <= play->view().pieceCount(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(play->view().isPieceLoose(k));
        EXPECT_EQ(play->view().piece(k)->getPosition(), play->view().pieceHome(k));
        EXPECT_FLOAT_EQ(play->view().piece(k)->getScale(), 0.75f);
    }
    const auto whooshes = audioCalls("playEffect");
    int swipes = 0;
    for (const auto& call : whooshes) {
        if (call.file != "swipeup.mp3") continue;
        ++swipes;
        EXPECT_NEAR(call.time - hatchedAt, 0.5, 0.02);
    }
    EXPECT_EQ(swipes, 5) << "one whoosh per piece";
}

TEST_F(PlayAreaEggTest, TapsBesideTheEggChangeNothing) {
    open(3);
    revealLetter();
    harness_.tap({150, 650});
    harness_.tap({900, 200});
    EXPECT_EQ(play->view().eggCrackStep(), 1);
    EXPECT_TRUE(play->view().eggWrapper()->isVisible());
    EXPECT_TRUE(shows(play->view().eggWrapper(), "egg_wraper_1.png"));
}

}  // namespace

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/ScrollLayer.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

class LevelScreenTest : public GameFixture {
protected:
    void open(int letter) {
        gameState().AlphaValue = letter;
        runScreen<LevelScreen>();
        level = screen<LevelScreen>();
        ASSERT_NE(level, nullptr);
        harness_.advanceFrames(2);
    }
    ScrollLayer* pager() const { return level->scrollLayer; }
    // Waits for the pager's move to settle
    void settle() { harness_.advance(0.4); }
    LevelScreen* level = nullptr;
};

TEST_F(LevelScreenTest, OpensOnTheCurrentLetterWithItsNeighboursInTheStrip) {
    struct Case {
        int letter;
        bool left, right;
    };
    for (Case c : {Case{1, false, true}, Case{13, true, true}, Case{26, true, false}}) {
        SCOPED_TRACE(c.letter);
        open(c.letter);
        EXPECT_EQ(gameState().currentScreen, c.letter);
        EXPECT_FLOAT_EQ(pager()->getPositionX(), float((1 - c.letter) * 364));
        EXPECT_FLOAT_EQ(level->letters[c.letter]->getScale(), 1.0f);
        EXPECT_EQ(level->letters[c.letter]->getPosition(), Vec2(509.5f, 664.51f));
        int shown = 0;
        for (int i = 1; i <= 26; ++i) shown += level->letters[i]->getScale() > 0;
        EXPECT_EQ(shown, 1 + c.left + c.right);
        if (c.left) {
            EXPECT_FLOAT_EQ(level->letters[c.letter - 1]->getScale(), 0.8f);
        }
        if (c.right) {
            EXPECT_FLOAT_EQ(level->letters[c.letter + 1]->getScale(), 0.8f);
        }
    }
    EXPECT_EQ(analytics.front(), "screen LevelScreen");
}

TEST_F(LevelScreenTest, NeighbourCardsTurnByTheirDistance) {
    open(5);
    const struct {
        // The turn in degrees is a tenth of the distance in units, 36.4 for one page of 364, and
        // negative to the left.
        int page;
        float degrees;
    } expected[] = {{5, 0}, {4, -36.4f}, {6, 36.4f}, {3, -72.8f}, {7, 72.8f}};
    // pages counts from 0 but the page numbers from 1, hence the - 1 below.
    for (auto e : expected)
        EXPECT_NEAR(pager()->pages[e.page - 1]->getRotation3D().y, e.degrees, 0.01f) << e.page;
}

TEST_F(LevelScreenTest, SwipesOfFiftyThreeUnitsMoveOnePage) {
    struct Swipe {
        int start;
        float dx;
        int after;
    };
    const Swipe swipes[] = {
        {5, -52, 5},
        {5, -53, 6},
        {5, 52, 5},
        {5, 53, 4},
        {5, -400, 6},
        // The ends of the row do not move past themselves
        {1, 200, 1},
        {26, -200, 26},
    };
    for (const Swipe& s : swipes) {
        SCOPED_TRACE(testing::Message() << "from " << s.start << " by " << s.dx);
        open(s.start);
        harness_.drag({512, 120}, {512 + s.dx, 120}, 4);
        settle();
        EXPECT_EQ(gameState().currentScreen, s.after);
        EXPECT_NEAR(pager()->getPositionX(), float((1 - s.after) * 364), 0.01f);
        EXPECT_EQ(screen<LevelScreen>(), level) << "a swipe is not a choice";
    }
}

// A second swipe while the first still settles: the row still ends exactly on its page
TEST_F(LevelScreenTest, QuickSwipesEndExactlyOnTheirPage) {
    struct Case {
        int start;
        int gapFrames;
        int page;
    };
    const Case cases[] = {
        {5, 1, 7},
        {5, 6, 7},
        {5, 12, 7},
        // At the end of the row the second swipe turns nothing and its finger never takes the
        // row: its settle replaces the one still running
        {25, 1, 26},
        {25, 6, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.start << ", " << c.gapFrames << " frames apart");
        open(c.start);
        harness_.drag({600, 120}, {400, 120}, 3);
        harness_.advanceFrames(c.gapFrames);
        harness_.drag({600, 120}, {400, 120}, 3);
        settle();
        EXPECT_EQ(gameState().currentScreen, c.page);
        EXPECT_NEAR(pager()->getPositionX(), 364.0f * (1 - c.page), 0.01f);
    }
}

// A finger that lands while the row settles takes the row where the finger says, not that plus
// what is left of the settle
TEST_F(LevelScreenTest, ADragDuringASettleFollowsTheFinger) {
    open(5);
    harness_.drag({600, 120}, {400, 120}, 3);
    harness_.advanceFrames(3);
    harness_.touchDown({500, 120});
    harness_.touchMove({480, 120});
    for (int frame = 0; frame < 30; ++frame) {
        harness_.advanceFrames(1);
        ASSERT_NEAR(pager()->getPositionX(), -20.0f + 364 * (1 - 6), 0.01f) << frame;
    }
    harness_.touchUp({480, 120});
    settle();
    EXPECT_EQ(gameState().currentScreen, 6);
    EXPECT_NEAR(pager()->getPositionX(), -1820.0f, 0.01f);
}

// A drag cut short by a trip to the background turns no page and chooses no card
TEST_F(LevelScreenTest, ACancelledDragSettlesBackOnItsPage) {
    open(5);
    harness_.touchDown({512, 380});
    harness_.touchMove({300, 380});
    gameApplication()->applicationDidEnterBackground();
    gameApplication()->applicationWillEnterForeground();
    harness_.touchUp({300, 380});
    settle();
    EXPECT_EQ(gameState().currentScreen, 5);
    EXPECT_NEAR(pager()->getPositionX(), -1456.0f, 0.01f);
    EXPECT_EQ(screen<LevelScreen>(), level);
    EXPECT_FALSE(Director::getInstance()->hasPendingScene());
}

TEST_F(LevelScreenTest, TapOnTheCentredCardChoosesItsLetter) {
    open(7);
    harness_.audio().clear();
    harness_.touchDown({512, 380});
    harness_.touchMove({516, 384});
    harness_.touchUp({516, 384});
    EXPECT_EQ(gameState().AlphaValue, 7);
    EXPECT_TRUE(played("click.mp3"));
    EXPECT_TRUE(harness_.logContains("imaviwe 7"));
    harness_.advanceFrames(1);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    harness_.advance(0.4);
    EXPECT_NE(screen<PlayArea>(), nullptr);
}

TEST_F(LevelScreenTest, DriftOfTenUnitsOrATapOffTheCardIsNoChoice) {
    for (auto [from, to] :
         {std::pair{Vec2(512, 380), Vec2(522, 380)}, std::pair{Vec2(150, 380), Vec2(150, 380)}}) {
        open(3);
        gameState().AlphaValue = 99;
        harness_.drag(from, to, 1);
        harness_.advance(0.5);
        EXPECT_EQ(gameState().AlphaValue, 99);
        EXPECT_NE(screen<LevelScreen>(), nullptr);
    }
}

TEST_F(LevelScreenTest, HomeAndTheBackKeyLeadToTheMenu) {
    open(4);
    Rect home = level->homeButton->getBoundingBox();
    harness_.tap({home.getMidX(), home.getMidY()});
    harness_.advance(0.3);
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(gameState().AlphaValue, 1);

    open(4);
    harness_.keyRelease(KeyCode::Back);
    harness_.advanceFrames(1);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_NE(screen<MainScreen>(), nullptr);
}

// Each way off the screen cuts what still plays before its click, so the click is heard
TEST_F(LevelScreenTest, MoreGamesHomeAndTheBackKeyCutTheSoundsBeforeTheirClick) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The lambdas read level when they are called, so each acts on the screen the loop has just
    // opened.
    const Case cases[] = {
        {"more games", [this] { harness_.tap(centre(level->moreButton)); }},
        {"home", [this] { harness_.tap(centre(level->homeButton)); }},
        {"back key", [this] { harness_.keyRelease(KeyCode::Back); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(4);
        // Drops the sounds of the build, so the first call in the list comes from the action.
        harness_.audio().clear();
        c.act();
        std::vector<std::string> calls;
        for (const auto& call : harness_.audioCalls()) calls.push_back(call.name + " " + call.file);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
                  (std::vector<std::string>{"stopAllEffects ", "playEffect click.mp3"}));
    }
}

TEST_F(LevelScreenTest, PagerHearsTheTouchBeforeTheScreen) {
    open(2);
    // The pager moves at touch end; the screen reads currentScreen after it
    harness_.drag({512, 380}, {400, 380}, 3);
    // The drag turns from 2 to 3. Had the screen heard the touch end first, it would have logged
    // 2.
    EXPECT_TRUE(harness_.logContains("imaviwe 3"));
}

}  // namespace

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "game/Setting_panel.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

class PlayAreaBuildTest : public PlayAreaFixture {};

TEST_F(PlayAreaBuildTest, AppleBuildsItsPiecesRowAndLetters) {
    open(1);
    EXPECT_EQ(play->view().word(), "APPLE");
    EXPECT_EQ(play->view().letterCount(), 5);
    EXPECT_EQ(play->view().pieceCount(), 5);
    EXPECT_EQ(play->view().stepsTotal(), 10);

    const int shadowTags[] = {165, 180, 180, 176, 169};
    const int letterTags[] = {65, 80, 80, 76, 69};
    const float rowX[] = {300, 410, 510, 610, 710};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(play->view().letterShadow(i)->getTag(), shadowTags[i - 1]);
        EXPECT_EQ(play->view().letterShadow(i)->getPosition(), Vec2(rowX[i - 1], 168.35f));
        EXPECT_EQ(play->view().letterShadow(i)->getScale(), 0);
        EXPECT_EQ(play->view().letter(i)->getTag(), letterTags[i - 1]);
        EXPECT_EQ(play->view().letter(i)->getScale(), 0);
        const float x = play->view().letter(i)->getPositionX();
        EXPECT_TRUE(x >= -200 && x <= -100 && x == float(int(x))) << x;
        EXPECT_EQ(play->view().walkingOrder(i), i);
    }
    EXPECT_EQ(play->view().letter(5)->getPositionY(), 250.06f);

    const Vec2 points[] = {
        {512, 434}, {445.11f, 484.83f}, {591.87f, 494.82f}, {469.07f, 653.56f}, {517.99f, 349.06f}};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        for (Sprite* node : {play->view().pieceSlot(k), play->view().piece(k)}) {
            EXPECT_EQ(node->getPosition(), points[k - 1]);
            EXPECT_EQ(node->getOpacity(), 254);
            EXPECT_EQ(node->getScale(), 0);
            EXPECT_EQ(node->getLocalZOrder(), 2);
        }
    }
    EXPECT_EQ(play->view().letterTarget(1), Vec2(300.35f, 150.39f));
}

TEST_F(PlayAreaBuildTest, TheSceneOpensOnTheOutlineAndTheJumpingCharacter) {
    open(1);
    EXPECT_EQ(play->view().character()->getPosition(), Vec2(882.39f, 400));
    EXPECT_EQ(play->view().character()->getScale(), 1);
    EXPECT_EQ(animationOf(play->view().character()), "Jump");
    EXPECT_EQ(play->view().outline()->getPosition(), Vec2(512, 384));
    EXPECT_TRUE(shows(play->view().outline(), "alphabet_1_shadow.png"));
    for (Sprite* egg :
         {play->view().eggBottom(), play->view().eggTop(), play->view().eggWrapper()}) {
        EXPECT_EQ(egg->getPosition(), Vec2(512, 454));
        EXPECT_EQ(egg->getScale(), 0);
    }
    EXPECT_EQ(play->view().eggCrackStep(), 1);
    EXPECT_FALSE(play->view().holdsCharacter());
    EXPECT_EQ(play->view().heldLetter(), 0);
    EXPECT_EQ(play->view().moreButton()->getPosition(), Vec2(2000, 2000));
    EXPECT_EQ(play->view().adIcon()->getPosition(), Vec2(-2000, -2000));

    // The idles alternate Idle, Idle, Idle_EB over 500 entries
    EXPECT_EQ(play->view().wordObject()->getScale(), 0);
    EXPECT_EQ(animationOf(play->view().wordObject()), "Idle");
    EXPECT_EQ(play->view().wordObject()->getState().getQueueLength(0), 499u);

    EXPECT_EQ(gameState().CountTime, 1);
    EXPECT_EQ(analytics, (std::vector<std::string>{"screen Alphabet", "event AlphabetStart1"}));
    EXPECT_EQ(gameState().PrevName, "AlphabetPrev1");
    EXPECT_EQ(gameState().NextName, "AlphabetNext1");
    EXPECT_EQ(gameState().ExitName, "AlphabetExit1");
    EXPECT_NE(play->view().settingPanel(), nullptr);
    EXPECT_EQ(play->view().settingPanel()->getParent(), play);
    EXPECT_EQ(play->view().settingPanel()->getLocalZOrder(), 100000);
}

TEST_F(PlayAreaBuildTest, PieceCountsChooseTheirHomeRow) {
    struct Case {
        int letter;
        int pieces;
        int stepsTotal;
        std::vector<Vec2> homes;
    };
    const Case cases[] = {
        {14, 2, 5, {{162.08f, 546.23f}, {836.97f, 463.87f}}},
        {2, 3, 6, {{190.53f, 601.14f}, {185.04f, 338.58f}, {834.97f, 442.41f}}},
        // Twelve pieces take the row for any other count
        {15,
         12,
         19,
         {{121.64f, 634.09f},
          {765.58f, 654.06f},
          {736.63f, 536.25f},
          {96.18f, 444.4f},
          {229.47f, 388.99f},
          {797.03f, 351.06f},
          {64.24f, 327.59f},
          {909.85f, 426.43f},
          {209, 297.64f},
          {909.35f, 339.08f},
          {390.7f, 696.49f},
          {739.63f, 319.61f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        open(c.letter);
        EXPECT_EQ(play->view().pieceCount(), c.pieces);
        EXPECT_EQ(play->view().stepsTotal(), c.stepsTotal);
        for (int k = 1; k <= c.pieces; ++k) EXPECT_NE(play->view().pieceSlot(k), nullptr);
        // The row's homes, each where the table has it or moved in from the window's edge and
        // out from under the settings button, no further than a piece's size
        std::vector<Vec2> homes;
        for (int k = 1; k <= c.pieces; ++k) homes.push_back(play->view().pieceHome(k));
        std::vector<Vec2> moved;
        for (const Vec2& t : c.homes) {
            auto same = std::find(homes.begin(), homes.end(), t);
            if (same == homes.end()) {
                moved.push_back(t);
            } else {
                homes.erase(same);
            }
        }
        for (const Vec2& t : moved) {
            auto near = std::min_element(homes.begin(), homes.end(), [&](Vec2 a, Vec2 b) {
                return a.distance(t) < b.distance(t);
            });
            ASSERT_NE(near, homes.end()) << t.x << "," << t.y;
            EXPECT_LT(near->distance(t), 150) << t.x << "," << t.y;
            homes.erase(near);
        }
    }
}

TEST_F(PlayAreaBuildTest, TwoHomesStayInTableOrderAboutHalfTheTime) {
    int inOrder = 0;
    const int builds = 200;
    for (int seed = 1; seed <= builds; ++seed) {
        Random::instance().seed(seed);
        open(14);
        // Piece 1 waits on the left, the table's first home, or on the right
        inOrder += play->view().pieceHome(1).x < 512;
    }
    // A build without any shuffle would push this towards all of them
    EXPECT_GT(inOrder, builds * 35 / 100);
    EXPECT_LT(inOrder, builds * 65 / 100);
}

// A touch on the settings button opens the settings: no loose piece waits under it or past
// the window's edge, whatever home the shuffle gives it
TEST_F(PlayAreaBuildTest, NoPieceWaitsUnderTheSettingsButtonOrOffTheWindow) {
    const Size win = Director::getInstance()->getWinSize();
    for (int n : {1, 5, 7, 8, 15, 17, 20, 23, 26}) {
        for (int seed = 1; seed <= 6; ++seed) {
            Random::instance().seed(seed);
            open(n);
            const Node* button = play->view().settingPanel()->settingsButton;
            const Rect local = button->getBoundingBox();
            const Vec2 a = button->getParent()->convertToWorldSpace(local.origin);
            const Vec2 b =
                button->getParent()->convertToWorldSpace({local.getMaxX(), local.getMaxY()});
            const Rect gear(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                            std::abs(b.y - a.y));
            for (int k = 1; k <= play->view().pieceCount(); ++k) {
                const Size size = play->view().piece(k)->getContentSize() * Jigsaw::kHomeScale;
                const Vec2 home = play->convertToWorldSpace(play->view().pieceHome(k));
                const Rect waits(home.x - size.width / 2, home.y - size.height / 2, size.width,
                                 size.height);
                EXPECT_FALSE(waits.intersectsRect(gear)) << n << " piece " << k << " seed " << seed;
                EXPECT_GE(waits.getMinX(), 0) << n << " piece " << k << " seed " << seed;
                EXPECT_LE(waits.getMaxX(), win.width) << n << " piece " << k << " seed " << seed;
                EXPECT_GE(waits.getMinY(), 0) << n << " piece " << k << " seed " << seed;
                EXPECT_LE(waits.getMaxY(), win.height) << n << " piece " << k << " seed " << seed;
            }
        }
    }
}

TEST_F(PlayAreaBuildTest, XrayLoadsTheFishAndSpellsItsWord) {
    open(24);
    EXPECT_EQ(play->view().word(), "XRAY");
    EXPECT_EQ(animationOf(play->view().wordObject()), "Idle") << "the object skeleton loaded";
    EXPECT_FALSE(harness_.logContains("Xray.json"));
    const int tags[] = {'X', 'R', 'A', 'Y'};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(play->view().letter(i)->getTag(), tags[i - 1]);
}

TEST_F(PlayAreaBuildTest, RowsWithoutAnOverrideAndElephantsOwnWidths) {
    open(5);
    EXPECT_EQ(play->view().letterShadow(1)->getPositionX(), 140.37f);
    const float offsets[] = {130, 230, 340, 450, 570, 700, 820};
    for (int i = 2; i <= 8; ++i) {
        Sprite* shadow = play->view().letterShadow(i);
        EXPECT_FLOAT_EQ(shadow->getPositionX(), shadow->getContentSize().width / 2 + offsets[i - 2])
            << i;
    }

    // CRAB keeps the rule: 4 letters start at 330.37, then half the last width and 5 more
    open(3);
    float x = 330.37f;
    for (int i = 1; i <= 4; ++i) {
        Sprite* shadow = play->view().letterShadow(i);
        EXPECT_FLOAT_EQ(shadow->getPositionX(), x) << i;
        EXPECT_EQ(shadow->getPositionY(), 168.35f);
        x += shadow->getContentSize().width / 2 + 5;
    }
}

TEST_F(PlayAreaBuildTest, TheFaceSlotListsMatchEveryLetterSkeleton) {
    open(1);
    for (int m = 1; m <= 26; ++m) {
        SCOPED_TRACE(m);
        SkeletonNode* character =
            SkeletonNode::createWithJsonFile(std::string(1, char('A' + m - 1)) + ".json",
                                             std::string(1, char('A' + m - 1)) + ".atlas");
        ASSERT_FALSE(kFaceSlotNames[m].empty());
        for (const std::string& name : kFaceSlotNames[m])
            EXPECT_NE(character->findSlot(name), nullptr) << name;
    }
    EXPECT_EQ(kFaceSlotNames[1].size(), 7u);
    EXPECT_EQ(kFaceSlotNames[17].size(), 16u);
}

class PlayAreaLargeWindowTest : public PlayAreaFixture {
protected:
    PlayAreaLargeWindowTest() : PlayAreaFixture(large()) {}
    // Static because it runs while the base fixture's argument is being worked out, before there
    // is an object to call it on.
    static TestHarness::Options large() {
        TestHarness::Options options;
        options.frameSize = {2048, 1536};
        options.designSize = {2048, 1536};
        return options;
    }
};

TEST_F(PlayAreaLargeWindowTest, AppleFirstPieceFollowsTheWindow) {
    open(1);
    EXPECT_EQ(play->view().pieceSlot(1)->getPosition(), Vec2(1024, 818));
    EXPECT_EQ(play->view().piece(1)->getPosition(), Vec2(1024, 818));
    EXPECT_EQ(play->view().piece(2)->getPosition(), Vec2(445.11f, 484.83f));
    // Every other letter's first piece keeps its point of the letter's layout
    for (int n = 2; n <= 26; ++n) {
        SCOPED_TRACE(n);
        open(n);
        const Vec2 laid(kPiecePoints[n][1].x, kPiecePoints[n][1].y);
        EXPECT_EQ(play->view().pieceSlot(1)->getPosition(), laid);
        EXPECT_EQ(play->view().piece(1)->getPosition(), laid);
    }
}

}  // namespace

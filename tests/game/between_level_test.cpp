#include "engine/event/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/LoadingScreen_Complete.h"
#include "game/PlayArea.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

constexpr double kFrame = TestHarness::kFrame;

class BetweenLevelTest : public GameFixture {
protected:
    void SetUp() override {
        gameState().AlphaValue = 14;
        runScreen<LoadingScreen_Complete>();
        between = screen<LoadingScreen_Complete>();
        ASSERT_NE(between, nullptr);
        start = harness_.time();
    }
    double since() const { return harness_.time() - start; }
    float percent() const { return between->progressBar->getPercentage(); }
    LoadingScreen_Complete* between = nullptr;
    double start = 0;
};

TEST_F(BetweenLevelTest, TheBarFillsOnePercentATenthThenThePlaySceneFollows) {
    // The frame slides in from the left between 0.5 and 0.7 s
    EXPECT_FLOAT_EQ(between->barFrame->getPositionX(), -500);
    harness_.advance(0.45);
    EXPECT_FALSE(between->loadingSprite->isVisible());
    EXPECT_FLOAT_EQ(between->barFrame->getPositionX(), -500);
    harness_.advance(0.1);
    EXPECT_TRUE(between->loadingSprite->isVisible());
    harness_.advance(0.2);
    EXPECT_EQ(between->barFrame->getPosition(), Vec2(512, 200));
    EXPECT_TRUE(between->percentLabel->isVisible());
    EXPECT_FLOAT_EQ(percent(), 0);

    ASSERT_TRUE(harness_.advanceUntil([&] { return percent() == 1; }, 0.2));
    EXPECT_NEAR(since(), 0.8, kFrame * 1.01);
    EXPECT_EQ(between->percentLabel->getString(), "  1%");
    ASSERT_TRUE(harness_.advanceUntil([&] { return percent() == 52; }, 6));
    EXPECT_NEAR(since(), 5.9, kFrame * 1.01);
    EXPECT_EQ(between->percentLabel->getString(), " 52%");
    ASSERT_TRUE(harness_.advanceUntil([&] { return percent() == 100; }, 5));
    EXPECT_NEAR(since(), 10.7, kFrame * 1.01);
    EXPECT_EQ(between->percentLabel->getString(), "100%");

    // The screen goes at the next step; the scene switch takes one more frame
    RefPtr<LoadingScreen_Complete> keep(between);
    ASSERT_TRUE(harness_.advanceUntil([&] { return screen<PlayArea>() != nullptr; }, 0.3));
    EXPECT_NEAR(since(), 10.8, 2 * kFrame);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_FALSE(keep->loadingSprite->isVisible());
    EXPECT_EQ(gameState().AlphaValue, 14);
    EXPECT_EQ(analytics.back(), "event AlphabetStart14");
}

TEST_F(BetweenLevelTest, TheLoadingSpriteTurnsThroughItsThreeFrames) {
    // Samples fall at 0.05, 0.35, 0.65 and 0.95 s, and the fourth shows the first picture again.
    harness_.advance(0.05);
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        const std::string& name = between->loadingSprite->getTexture()->getName();
        frames.push_back(name.substr(name.rfind('/') + 1));
        harness_.advance(0.3);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"loading_02.png", "loading_03.png",
                                                "loading_04.png", "loading_02.png"}));
}

TEST_F(BetweenLevelTest, ButtonsClickAndOtherTouchesAreClaimedQuietly) {
    struct Case {
        const char* name;
        Vec2 point;
        bool clicks;
    };
    const Case cases[] = {
        {"video sponsor", {105, 260}, true},
        {"more games", {77, 68}, true},
        {"elsewhere", {600, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness_.audio().clear();
        harness_.touchDown(c.point);
        EXPECT_EQ(played("click.mp3"), c.clicks);
        // Claimed: the end of the touch comes back to this screen
        harness_.touchUp(c.point + Vec2(3, 4));
        // The lift is offset from the press, so a stored (108, 264) for a press at (105, 260) can
        // only have come from the end of the touch.
        EXPECT_EQ(between->touchPoint, c.point + Vec2(3, 4));
    }
    EXPECT_EQ(screen<LoadingScreen_Complete>(), between);
}

TEST_F(BetweenLevelTest, TheBackKeyDoesNothing) {
    harness_.advance(1.0);
    harness_.audio().clear();
    const float before = percent();
    harness_.keyRelease(KeyCode::Back);
    EXPECT_TRUE(harness_.audioCalls().empty());
    EXPECT_FALSE(Director::getInstance()->hasPendingScene());
    EXPECT_FALSE(Director::getInstance()->isPaused());
    harness_.advance(0.1);
    EXPECT_EQ(screen<LoadingScreen_Complete>(), between);
    // A tenth of a second is one step of the bar, so a gain of exactly one shows that the key
    // neither stopped nor restarted it.
    EXPECT_FLOAT_EQ(percent(), before + 1);
}

TEST_F(BetweenLevelTest, WithoutAHostTheIconAdStaysHidden) {
    EXPECT_FALSE(between->adIcon->isVisible());
    EXPECT_EQ(gameState().StoreiconadX, 0);
    EXPECT_FALSE(between->ratePromptShown);
}

}  // namespace

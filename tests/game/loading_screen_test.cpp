#include "game/loading_screen.h"
#include "engine/director/GLView.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "game/MainScreen.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

class LoadingScreenTest : public GameFixture {};

TEST_F(LoadingScreenTest, WithoutAnInterstitialTheMenuComesAfterAboutSixtyTwoSeconds) {
    const double start = harness_.time();
    launch();
    loading_screen* loading = screen<loading_screen>();
    ASSERT_NE(loading, nullptr);

    // The title flips until 2.5 s, then the label shows and the bar starts at 2.6 s
    harness_.advance(2.4);
    EXPECT_FALSE(loading->percentLabel->isVisible());
    harness_.advance(0.2);
    EXPECT_TRUE(loading->percentLabel->isVisible());
    EXPECT_EQ(loading->count, 0);

    // First step 0.6 s after the bar starts
    ASSERT_TRUE(harness_.advanceUntil([&] { return loading->count == 1; }, 1.0));
    // Steps can only fall on a frame, hence the slack of two frames.
    EXPECT_NEAR(harness_.time() - start, 3.2, 2 * TestHarness::kFrame);
    // The number is padded to three places, the width that 100 needs.
    EXPECT_EQ(loading->percentLabel->getString(), "  1%");
    EXPECT_FLOAT_EQ(loading->loadingBar->getPercentage(), 1);

    ASSERT_TRUE(harness_.advanceUntil([&] { return loading->count == 99; }, 70));
    // Taken before the last step, since the menu then replaces the screen and the label and bar
    // are still to be read.
    RefPtr<loading_screen> keep(loading);
    ASSERT_TRUE(harness_.advanceUntil([&] { return screen<MainScreen>() != nullptr; }, 1.0));
    // 100 steps of 0.6 s from 2.6 s on end at 62.6 s.
    EXPECT_NEAR(harness_.time() - start, 62.6, 2 * TestHarness::kFrame);
    EXPECT_EQ(keep->percentLabel->getString(), "100%");
    EXPECT_FALSE(keep->percentLabel->isVisible());
    EXPECT_FALSE(keep->loadingAnim->isVisible());
}

TEST_F(LoadingScreenTest, TheBarRemembersThatTheAppWasLoadedBefore) {
    struct Launch {
        bool storedBefore;
        bool rateUsAfter;
    };
    const Launch launches[] = {{false, false}, {true, true}};
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.storedBefore ? "second launch" : "first launch");
        gameState().RateUsManage = false;
        // Each launch reads the settings file the last one left
        UserDefault::getInstance()->reset();
        EXPECT_EQ(UserDefault::getInstance()->getBoolForKey("FirstTimeRateUs", false),
                  l.storedBefore);
        launch();
        ASSERT_TRUE(harness_.advanceUntil([&] { return screen<MainScreen>() != nullptr; }, 70));
        EXPECT_EQ(gameState().RateUsManage, l.rateUsAfter);
        EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("FirstTimeRateUs", false));
        // The app goes to the background, which writes the settings
        Director::getInstance()->enterBackground();
        Director::getInstance()->enterForeground();
    }
}

TEST_F(LoadingScreenTest, LaunchStoresTheAdRatioAndStartsTheMusicQuietly) {
    launch();
    EXPECT_FLOAT_EQ(UserDefault::getInstance()->getFloatForKey("AdScaleRatio", 0), 1.0f);
    auto music = audioCalls("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "bgm.mp3");
    EXPECT_TRUE(music[0].loop);
    // The last volume set is the one the music is left at.
    EXPECT_FLOAT_EQ(audioCalls("setMusicVolume").back().value, 0.2f);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1024, 768));
}

TEST(LaunchShapeTest, DesignSizeFollowsTheWindowsShape) {
    struct Case {
        Size frame, design;
    };
    const Case cases[] = {{{1024, 768}, {1024, 768}},
                          {{768, 1024}, {768, 1024}},
                          {{2048, 1536}, {1024, 768}},
                          {{900, 900}, {1024, 1024}}};
    for (const Case& c : cases) {
        TestHarness::Options options;
        options.frameSize = c.frame;
        TestHarness harness(options);
        // The platform installs a view without a design resolution
        GLView* view = GLView::create(c.frame);
        Director::getInstance()->setOpenGLView(view);
        installGameApplication(std::make_unique<GameApplication>());
        gameApplication()->applicationDidFinishLaunching();
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.design);
        EXPECT_EQ(gameState().ResolutionSize, c.frame);
        EXPECT_EQ(gameState().Device_Resosultion_Height, c.frame.height);
    }
}

}  // namespace

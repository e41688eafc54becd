#include <gmock/gmock.h>

#include "bridge/PromoDeck.h"
#include "engine/event/Touch.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/LoadingScreen_Complete.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/RecordingListener.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kFrame = TestHarness::kFrame;
// The icon ad's zero rectangle on a 1024 x 768 window drawn 1:1
constexpr const char* kHideIconAd = "showIconAd(0, 768, 0, 0)";
// Touch points in the 1024 x 768 design space; they have to follow the overlay's buttons if those
// move.
const Vec2 kYes(850, 250), kNo(850, 400), kMoreGames(850, 550);

// Scenes against the scripted host in the embedded JVM
class OverlaysHostTest : public GameFixture {
protected:
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck()) << "a host exception was left pending";
        EXPECT_THAT(bridgetest::EmbeddedJvm::takeOutput(),
                    ::testing::Not(::testing::HasSubstr(bridgetest::EmbeddedJvm::kJniWarning)));
        // PromoDeck holds a bare pointer, and a test's listener lives on that test's stack, so it
        // must not stay registered.
        PromoDeck::removePromoDeckRewardListener();
    }

    LoadingScreen_Complete* showBetweenLevels() {
        runScreen<LoadingScreen_Complete>();
        return screen<LoadingScreen_Complete>();
    }
    PopupClass* showPopup() {
        gameState().AlphaValue = 7;
        runScreen<PopupClass>();
        host.takeCalls();
        return screen<PopupClass>();
    }

    // Must stay above host, which is built from it.
    JNIEnv* env = bridgetest::EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    bridgetest::ScriptedHost host{env};
};

TEST_F(OverlaysHostTest, TheBetweenLevelScreenShowsTheIconAdOnlyBesideABannerOverTwenty) {
    struct Case {
        const char* loaded;
        const char* bannerHeight;
        bool shown;
        std::vector<std::string> iconCalls;
    };
    const Case cases[] = {
        {"YES", "21", true, {"isIconLoaded()", "bannerHeight()", "showIconAd(884, 608, 100, 100)"}},
        {"YES", "20", false, {"isIconLoaded()", "bannerHeight()", kHideIconAd}},
        {"NO", "50", false, {"isIconLoaded()", kHideIconAd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loaded) + " " + c.bannerHeight);
        gameState().StoreiconadX = gameState().StoreiconadY = 0;
        host.answer("isIconLoaded", c.loaded);
        host.answer("bannerHeight", c.bannerHeight);
        bridgetest::RecordingListener listener;
        PromoDeck::setPromoDeckRewardListener(&listener);
        LoadingScreen_Complete* between = showBetweenLevels();

        std::vector<std::string> expected = {"rectangleBannerHide()", "hideBanner()",
                                             "interstitialAd()"};
        expected.insert(expected.end(), c.iconCalls.begin(), c.iconCalls.end());
        EXPECT_THAT(host.takeCalls(), ElementsAreArray(expected));
        EXPECT_EQ(PromoDeck::getPromoDeckRewardListener(), nullptr);
        EXPECT_EQ(between->adIcon->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(between->adIcon->getPosition(), Vec2(934, 100));
            EXPECT_EQ(gameState().StoreiconadX, 934);
            EXPECT_EQ(gameState().StoreiconadY, 110);
        }
    }
}

TEST_F(OverlaysHostTest, TheRatingIsAskedOnceAtFiftyOnePercentFromTheSecondLaunchOn) {
    for (bool rateUs : {false, true}) {
        SCOPED_TRACE(rateUs ? "later launch" : "first launch");
        gameState().RateUsManage = rateUs;
        gameState().AlphaValue = 4;
        LoadingScreen_Complete* between = showBetweenLevels();
        const double start = harness_.time();
        RefPtr<LoadingScreen_Complete> keep(between);
        host.takeCalls();

        std::vector<double> asked;
        while (screen<PlayArea>() == nullptr && harness_.time() - start < 12) {
            harness_.advanceFrames(1);
            for (const std::string& call : host.takeCalls()) {
                if (call != "Review_Popup()") continue;
                asked.push_back(harness_.time() - start);
                // The step that found 51 per cent has just made it 52
                EXPECT_FLOAT_EQ(keep->progressBar->getPercentage(), 52);
            }
        }
        ASSERT_EQ(asked.size(), rateUs ? 1u : 0u);
        if (rateUs) {
            EXPECT_NEAR(asked[0], 5.9, kFrame * 1.01);
        }
        EXPECT_EQ(keep->ratePromptShown, rateUs);
    }
}

TEST_F(OverlaysHostTest, TheFullBarClearsTheAdsAndShowsTheTopBanner) {
    LoadingScreen_Complete* between = showBetweenLevels();
    RefPtr<LoadingScreen_Complete> keep(between);
    ASSERT_TRUE(
        harness_.advanceUntil([&] { return keep->progressBar->getPercentage() == 100; }, 11));
    // Drops the calls made while the bar filled, so the list starts with what the full bar does.
    host.takeCalls();
    ASSERT_TRUE(harness_.advanceUntil([&] { return screen<PlayArea>() != nullptr; }, 0.3));
    const auto calls = host.takeCalls();
    // The play scene may add calls of its own, so only the first three are compared, and they have
    // to exist.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                ElementsAre("rectangleBannerHide()", kHideIconAd, "bannerAdTop()"));
}

TEST_F(OverlaysHostTest, TheBetweenLevelButtonsReachTheHost) {
    struct Case {
        const char* name;
        Vec2 point;
        std::vector<std::string> calls;
    };
    // The last point lies on no button and must leave the host alone.
    const Case cases[] = {
        {"video sponsor", {105, 260}, {"showVideoSponsorAdsMethod()"}},
        {"more games", {77, 68}, {"moreApps()"}},
        {"elsewhere", {600, 500}, {}},
    };
    // One screen serves the three taps, so each takeCalls in the loop must see only its own tap.
    showBetweenLevels();
    host.takeCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness_.tap(c.point);
        EXPECT_THAT(host.takeCalls(), ElementsAreArray(c.calls));
    }
}

TEST_F(OverlaysHostTest, TheExitPopupSwapsTheBannersAndYesAsksForAnInterstitial) {
    showPopup();
    harness_.keyRelease(KeyCode::Back);
    // The opener hides the icon ad, then the overlay does so again before its own banner
    EXPECT_THAT(host.takeCalls(),
                ElementsAre(kHideIconAd, kHideIconAd, "hideBanner()", "showRectangleBanner(4)"));
    // The log is read before the finger lifts: the button acts on touch down.
    harness_.touchDown(kMoreGames);
    EXPECT_THAT(host.takeCalls(), ElementsAre("moreApps()"));
    harness_.touchUp(kMoreGames);

    // Yes acts on touch down too, so no touchUp is needed.
    harness_.touchDown(kYes);
    const auto calls = host.takeCalls();
    ASSERT_GE(calls.size(), 3u);
    // Then the letter selection's own build
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                ElementsAre("hideBanner()", "rectangleBannerHide()", "interstitialAd()"));
}

TEST_F(OverlaysHostTest, NoBringsTheTopBannerBack) {
    showPopup();
    harness_.keyRelease(KeyCode::Back);
    // Drops the calls of the opening overlay, which leaves those of the No button.
    host.takeCalls();
    harness_.tap(kNo);
    EXPECT_THAT(host.takeCalls(), ElementsAre("bannerAdTop()", "rectangleBannerHide()"));
}

TEST_F(OverlaysHostTest, ThePopupSqueezesUnderTheBannerOnceItShows) {
    // The device frame as the launch takes it
    gameState().Device_Resosultion_Height = 768;
    PopupClass* popup = showPopup();
    EXPECT_FLOAT_EQ(popup->getScaleY(), 1.0f);
    host.answer("bannerHeight", "96");
    harness_.advance(1.0);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 1.0f - 96.0f / 768);
}

}  // namespace

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/loading_screen.h"
#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The screens before a level, against the scripted host in the embedded JVM
class FrontEndHostTest : public GameFixture {
protected:
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck()) << "a host exception was left pending";
        EXPECT_THAT(bridgetest::EmbeddedJvm::takeOutput(),
                    Not(HasSubstr(bridgetest::EmbeddedJvm::kJniWarning)));
    }
    static bool startsWith(const std::string& text, const std::string& prefix) {
        // Starting the backward search at 0 leaves the start of the text as the sole place for a
        // match.
        return text.rfind(prefix, 0) == 0;
    }

    // Stays above host: members are initialised in order of declaration, and host is built from
    // this env.
    JNIEnv* env = bridgetest::EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    bridgetest::ScriptedHost host{env};
};

// Without an interstitial the bar steps once every 0.6 s; once the host has one ready (asked
// once a second from the bar's start at 2.6 s) the rest fills in steps of 0.05 s
TEST_F(FrontEndHostTest, TheLoadingBarFillsFastOnceAnInterstitialIsReady) {
    host.answer("isLoadinterstitialAd", "NO");
    const double start = harness_.time();
    launch();
    loading_screen* loading = screen<loading_screen>();
    ASSERT_NE(loading, nullptr);
    // Keeps the screen alive, because count is read again after the menu has replaced it.
    RefPtr<loading_screen> keep(loading);

    harness_.advance(4.0 - (harness_.time() - start));
    // Steps at 3.2 s and 3.8 s have run by now; the third is due at 4.4 s.
    EXPECT_EQ(loading->count, 2);
    host.answer("isLoadinterstitialAd", "YES");
    // Asked at 4.6 s: 98 steps of 0.05 s from there
    ASSERT_TRUE(harness_.advanceUntil([&] { return screen<MainScreen>() != nullptr; }, 10));
    EXPECT_NEAR(harness_.time() - start, 4.6 + 98 * 0.05, 3 * TestHarness::kFrame);
    EXPECT_EQ(keep->count, 100);
    std::vector<std::string> calls = host.takeCalls();
    // The two are the NO at 3.6 s and the YES at 4.6 s.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "isLoadinterstitialAd()"), 2)
        << "asked again after the answer was yes";
}

TEST_F(FrontEndHostTest, TheMenuShowsTheIconAdOnlyWhenOneIsLoaded) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "not loaded");
        gameState().StoreiconadX = gameState().StoreiconadY = -1;
        host.answer("isIconLoaded", loaded ? "YES" : "NO");
        host.takeCalls();
        runScreen<MainScreen>();
        MainScreen* menu = screen<MainScreen>();
        std::vector<std::string> calls = host.takeCalls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "isIconLoaded()");
        if (loaded) {
            EXPECT_TRUE(startsWith(calls[1], "showIconAd("));
            EXPECT_NE(menu->adIcon, nullptr);
            EXPECT_FLOAT_EQ(gameState().StoreiconadX, 90);
            EXPECT_FLOAT_EQ(gameState().StoreiconadY, 670);
        } else {
            EXPECT_EQ(calls[1], "showIconAd(0, 768, 0, 0)");
            EXPECT_EQ(menu->adIcon, nullptr);
            // The stored position is left as it was
            EXPECT_FLOAT_EQ(gameState().StoreiconadX, -1);
        }
    }
}

TEST_F(FrontEndHostTest, AChosenLetterAsksForTheInterstitialBeforeTheSceneChanges) {
    gameState().AlphaValue = 3;
    runScreen<LevelScreen>();
    harness_.advanceFrames(2);
    host.takeCalls();
    harness_.tap({512, 380});
    // Still the selection: the play scene comes with the next frame's fade
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_THAT(host.takeCalls(), Contains("interstitialAd()"));
    harness_.advance(0.5);
    EXPECT_NE(screen<PlayArea>(), nullptr);
}

TEST_F(FrontEndHostTest, ViewScaleSqueezesALayerOnceWhenABannerAppears) {
    gameState().Device_Resosultion_Height = 768;
    runScreen<MainScreen>();
    host.answer("bannerHeight", "0");
    Layer* layer = Layer::create();
    harness_.runningScene()->addChild(layer);
    viewScale(layer);
    harness_.advance(2.0);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);

    host.answer("bannerHeight", "90");
    harness_.advance(1.0);
    const float squeezed = 1.0f - 90.0f / 768.0f;
    EXPECT_FLOAT_EQ(layer->getScaleY(), squeezed);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0));
    harness_.advance(3.0);
    EXPECT_FLOAT_EQ(layer->getScaleY(), squeezed);
}

}  // namespace

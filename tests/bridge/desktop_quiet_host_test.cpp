#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bridge/PromoDeck.h"
#include "tests/bridge/EmbeddedJvm.h"

namespace {

using bridgetest::EmbeddedJvm;
using Clock = std::chrono::steady_clock;

// The desktop host's default mode: a player sees no empty ad frames and no banner gap, and the
// interstitial the opening screen waits for is ready about 3 s after the SDK starts
TEST(DesktopQuietHostTest, OnlyTheInterstitialLoadsAndItTakesAboutThreeSeconds) {
    ASSERT_NE(EmbeddedJvm::start(ABC_TEST_CLASS_PATH), nullptr);
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(PromoDeck::isInterstitalADLoaded());

    while (!PromoDeck::isInterstitalADLoaded() && Clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    double waited = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(waited, 2.9);
    EXPECT_LT(waited, 6.0);

    EXPECT_FALSE(PromoDeck::isIconADLoaded());
    EXPECT_FALSE(PromoDeck::isOverlayADLoaded());
    PromoDeck::showBannerAdsTop();
    EXPECT_EQ(PromoDeck::getBannerHeight(), 0);
}

}  // namespace

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bridge/AdSponsor.h"
#include "bridge/PromoDeck.h"
#include "engine/director/Director.h"
#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/RecordingListener.h"

namespace {

using bridgetest::EmbeddedJvm;
using bridgetest::RecordingListener;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs frames until the ad SDK's thread has called back this often
bool waitForCallbacks(const RecordingListener& listener, size_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (listener.heard().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine::Director::getInstance()->tick(1.0 / 60, false);
    }
    return true;
}

// The desktop host's own classes in their "instant" mode, through the real bridge
TEST(DesktopHostTest, InstantModeHasEveryAdReadyAndCallsBackOnTheGameThread) {
    RecordingListener listener;
    // Before the SDK class first runs, so the reward ad's load is heard
    PromoDeck::setPromoDeckRewardListener(&listener);
    JNIEnv* env = EmbeddedJvm::start(ABC_TEST_CLASS_PATH, {"-Dabchatch.ads=instant"});
    ASSERT_NE(env, nullptr);

    EXPECT_TRUE(PromoDeck::isIconADLoaded());
    EXPECT_TRUE(PromoDeck::isInterstitalADLoaded());
    EXPECT_TRUE(PromoDeck::isOverlayADLoaded());
    EXPECT_EQ(PromoDeck::getBannerHeight(), 0);
    PromoDeck::showBannerAdsTop();
    EXPECT_EQ(PromoDeck::getBannerHeight(), 90);
    PromoDeck::hideBannerAds();
    EXPECT_EQ(PromoDeck::getBannerHeight(), 0);
    EXPECT_EQ(AdSponsor::Show_Level_No(5), "Level 5");

    ASSERT_TRUE(waitForCallbacks(listener, 1));
    PromoDeck::showRewardAds();
    // The reward is earned, then the next reward ad loads at once
    ASSERT_TRUE(waitForCallbacks(listener, 3));
    EXPECT_THAT(listener.heard(), ElementsAre("loaded", "earned", "loaded"));
    for (std::thread::id thread : listener.threads()) EXPECT_EQ(thread, std::this_thread::get_id());

    PromoDeck::removePromoDeckRewardListener();
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THAT(EmbeddedJvm::takeOutput(), Not(HasSubstr(EmbeddedJvm::kJniWarning)));
}

}  // namespace

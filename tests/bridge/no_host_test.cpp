/*
 * Calls the ad and sponsor bridge in a process without a JVM. Queries have to answer false, 0 or
 * an empty text, commands have to return, and nothing may be logged. The test relies on no VM
 * having been set earlier in the same process, which its first assertion checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/AdSponsor.h"
#include "bridge/PromoDeck.h"
#include "engine/jni/JniHelper.h"
#include "tests/fixtures/engine/LogCapture.h"

namespace {

using ::testing::IsEmpty;

// The simulator has no JVM: every call finds no host and behaves as a missing host method
TEST(NoHostTest, EveryCallBehavesAsAMissingHostMethod) {
    fixtures::LogCapture log;
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);

    EXPECT_FALSE(PromoDeck::isIconADLoaded());
    EXPECT_FALSE(PromoDeck::isInterstitalADLoaded());
    EXPECT_FALSE(PromoDeck::isOverlayADLoaded());
    EXPECT_EQ(PromoDeck::getBannerHeight(), 0);
    // These commands share one signature, so a single list of function pointers covers them; calls
    // that take arguments follow separately.
    for (void (*command)() :
         {PromoDeck::ShowOverlayAD, PromoDeck::showMoreApps, PromoDeck::showRewardAds,
          PromoDeck::showAppOpenAD, PromoDeck::showBannerAdsTop, PromoDeck::showBannerAdsBottom,
          PromoDeck::hideBannerAds, PromoDeck::showInterstitialAds, PromoDeck::hideRectangleBanner,
          PromoDeck::hideIconAd, AdSponsor::RateGame, AdSponsor::showVideoSponsorAds,
          AdSponsor::showSponsorAds, AdSponsor::AppOpenMethod}) {
        command();
    }
    PromoDeck::showRectangleBanner(rectangleBannerPostion::Center);
    PromoDeck::showIconAd(100, 100, 100, 100);
    AdSponsor::setFirebaseEvent("AlphabetStart1");
    EXPECT_EQ(AdSponsor::Show_Level_No(1), "");

    EXPECT_EQ(engine::JniHelper::getActivity(), nullptr);
    // Without a VM there is no environment to pass, so a null one has to be accepted and answered
    // with null.
    EXPECT_EQ(engine::JniHelper::findClass(nullptr, "org/abchatch/app/AppActivity"), nullptr);
    EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace

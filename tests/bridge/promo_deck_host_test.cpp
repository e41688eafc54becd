/*
 * Drives the promo deck through a JVM whose host classes are scripted: answer and fail set what a
 * Java method returns or throws, and takeCalls hands over the calls recorded since it was last
 * asked. Requests go from the game to a Java method, and answers come back as text that the bridge
 * turns into a bool or an int. Reward callbacks travel the other way: they arrive on a Java
 * thread, wait for the director's next tick and only then reach the registered listener.
 */
#include "bridge/PromoDeck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <optional>
#include <string>
#include <thread>

#include "bridge/AdSponsor.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "tests/bridge/JvmTest.h"
#include "tests/bridge/RecordingListener.h"
#include "tests/bridge/ScopedGLView.h"
#include "tests/fixtures/engine/LogCapture.h"

namespace {

using bridgetest::RecordingListener;
using bridgetest::ScopedGLView;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using PromoDeckHostTest = bridgetest::JvmTest;

TEST_F(PromoDeckHostTest, QueriesAreTrueOnlyForTheExactTextYes) {
    struct Case {
        std::optional<std::string> text;
        bool loaded;
    };
    const Case cases[] = {{"YES", true},   {"yes", false},  {"Yes", false}, {"YES\n", false},
                          {"YES ", false}, {"true", false}, {"", false},    {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<null>"));
        for (const char* method : {"isIconLoaded", "isLoadinterstitialAd", "isAlertLoaded"}) {
            host.answer(method, c.text);
        }
        EXPECT_EQ(PromoDeck::isIconADLoaded(), c.loaded);
        EXPECT_EQ(PromoDeck::isInterstitalADLoaded(), c.loaded);
        EXPECT_EQ(PromoDeck::isOverlayADLoaded(), c.loaded);
        // Taking the calls also empties the record, so each round sees only its own three, and a
        // query that asked twice would show.
        EXPECT_THAT(host.takeCalls(),
                    ElementsAre("isIconLoaded()", "isLoadinterstitialAd()", "isAlertLoaded()"));
    }
}

// The differing answers expose a query that returns its neighbour's result, which the returned
// values in the table above cannot do, as all three methods there give the same text.
TEST_F(PromoDeckHostTest, EachQueryAsksItsOwnHostMethod) {
    host.answer("isIconLoaded", "NO");
    host.answer("isLoadinterstitialAd", "YES");
    host.answer("isAlertLoaded", "NO");
    EXPECT_FALSE(PromoDeck::isIconADLoaded());
    EXPECT_TRUE(PromoDeck::isInterstitalADLoaded());
    EXPECT_FALSE(PromoDeck::isOverlayADLoaded());
}

TEST_F(PromoDeckHostTest, BannerHeightIsTheLeadingIntegerOfTheHostText) {
    struct Case {
        std::optional<std::string> text;
        int height;
    };
    // White space and one sign may lead, digits are read up to the first other character, and text
    // without leading digits gives 0. Values beyond int are clamped, not wrapped: 99999999999
    // gives 2147483647.
    const Case cases[] = {
        {"50", 50},
        {" 50", 50},
        {"\t\n7", 7},
        {"50.9", 50},
        {"-3", -3},
        {"+12", 12},
        {"90px", 90},
        {"", 0},
        {"none", 0},
        {"px90", 0},
        {"-", 0},
        {std::nullopt, 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<null>"));
        host.answer("bannerHeight", c.text);
        EXPECT_EQ(PromoDeck::getBannerHeight(), c.height);
    }
}

// Digits grouped by thousands, as some process locales read numbers
struct ThousandsGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // This is one char of value 3, not the digit 3: it means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

// A process locale that groups digits (set by a host library, say) does not change the answer
TEST_F(PromoDeckHostTest, BannerHeightIsReadTheSameWhateverTheProcessLocale) {
    // The locale counts references to the facet and deletes it with the last one, so the new needs
    // no matching delete.
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new ThousandsGrouping));
    // A stream using the grouping facet would read 1234 here; reading has to stop at the comma and
    // give 1.
    host.answer("bannerHeight", "1,234");
    const int height = PromoDeck::getBannerHeight();
    // Put back before the expectation, so that reporting a failure and the tests that follow run
    // under the old locale.
    std::locale::global(before);
    EXPECT_EQ(height, 1);
}

TEST_F(PromoDeckHostTest, EveryCommandReachesItsHostMethodOnce) {
    struct Case {
        void (*operation)();
        const char* call;
    };
    // A lambda without captures converts to a plain function pointer, which lets calls with an
    // argument share this table. The banner position reaches Java as a number, 4 for Center and 0
    // for TopLeft.
    const Case cases[] = {
        {PromoDeck::ShowOverlayAD, "ShowAlertAD()"},
        {PromoDeck::showMoreApps, "moreApps()"},
        {PromoDeck::showRewardAds, "RewardVideoAD()"},
        {PromoDeck::showAppOpenAD, "AppOpenAD()"},
        {PromoDeck::showBannerAdsTop, "bannerAdTop()"},
        {PromoDeck::showBannerAdsBottom, "bannerAdBottom()"},
        {PromoDeck::hideBannerAds, "hideBanner()"},
        {PromoDeck::showInterstitialAds, "interstitialAd()"},
        {PromoDeck::hideRectangleBanner, "rectangleBannerHide()"},
        {[] { PromoDeck::showRectangleBanner(rectangleBannerPostion::Center); },
         "showRectangleBanner(4)"},
        {[] { PromoDeck::showRectangleBanner(rectangleBannerPostion::TopLeft); },
         "showRectangleBanner(0)"},
    };
    for (const Case& c : cases) {
        c.operation();
        EXPECT_THAT(host.takeCalls(), ElementsAre(c.call));
    }
}

TEST_F(PromoDeckHostTest, IconRectangleIsSentInScreenPixelsFromTheTopLeft) {
    // The point given is the icon's centre, with y upward. The factor is 2048 / 1024 = 2, so left
    // is (100 - 50) * 2 = 100 and top is 1536 - (100 + 50) * 2 = 1236. Hiding sends an empty
    // rectangle at the design origin, whose top is the full 1536.
    ScopedGLView view({2048, 1536}, {1024, 768});
    PromoDeck::showIconAd(100, 100, 100, 100);
    PromoDeck::hideIconAd();
    EXPECT_THAT(host.takeCalls(),
                ElementsAre("showIconAd(100, 1236, 200, 200)", "showIconAd(0, 1536, 0, 0)"));
}

TEST_F(PromoDeckHostTest, IconRectangleUsesEachAxisFactorAndTruncatesTowardZero) {
    // gx = 1.25, gy = 800 / 768; the left edge falls off screen at -62.5, and the hidden icon's
    // top lands exactly on 800, which a rounded factor would make 799
    ScopedGLView view({1280, 800}, {1024, 768});
    // The top is 800 - (384 + 25) * 800 / 768 = 373.96, sent as 373, and the height 50 * 800 / 768
    // = 52.08 is sent as 52. Rounding down instead of toward zero would turn the left edge into
    // -63.
    PromoDeck::showIconAd(0, 384, 100, 50);
    PromoDeck::hideIconAd();
    EXPECT_THAT(host.takeCalls(),
                ElementsAre("showIconAd(-62, 373, 125, 52)", "showIconAd(0, 800, 0, 0)"));
}

TEST_F(PromoDeckHostTest, AHostMethodThatThrowsIsLoggedAndClearedAndTheNextCallWorks) {
    fixtures::LogCapture log;
    // For a method with both a failure and an answer the failure wins: bannerHeight throws, and
    // the 90 never reaches the game.
    host.fail("bannerAdTop");
    host.fail("bannerHeight");
    host.answer("bannerHeight", "90");

    PromoDeck::showBannerAdsTop();
    // The exception has to be gone when the failing call returns, or the JNI calls after it would
    // be made with one pending.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(PromoDeck::getBannerHeight(), 0);
    PromoDeck::hideBannerAds();

    EXPECT_THAT(host.takeCalls(), ElementsAre("bannerAdTop()", "bannerHeight()", "hideBanner()"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0],
                HasSubstr("PromoDeckBridge.bannerAdTop threw java.lang.IllegalStateException: "
                          "scripted failure in bannerAdTop"));
    EXPECT_THAT(log.lines()[1], HasSubstr("PromoDeckBridge.bannerHeight threw"));
}

// The activity's own loader sees an older SDK that lacks most methods, or has them with other
// descriptors; the test classes on the system class path must not be used instead
TEST_F(PromoDeckHostTest, MethodsTheHostLacksDoNothingThroughTheActivitysClassLoader) {
    fixtures::LogCapture log;
    jobject activity = host.activityFrom(ABC_SPARSE_HOST_JAR);
    ASSERT_NE(activity, nullptr);
    engine::JniHelper::setClassLoaderFrom(env, activity);
    env->DeleteLocalRef(activity);
    // The scripted answers are the opposite of what is expected below, so a true icon and a false
    // interstitial show that the scripted classes were not reached.
    host.answer("isIconLoaded", "NO");
    host.answer("isLoadinterstitialAd", "YES");

    EXPECT_TRUE(PromoDeck::isIconADLoaded());
    EXPECT_FALSE(PromoDeck::isInterstitalADLoaded());
    EXPECT_EQ(PromoDeck::getBannerHeight(), 0);
    PromoDeck::showBannerAdsTop();
    PromoDeck::showIconAd(100, 100, 100, 100);
    PromoDeck::hideIconAd();
    PromoDeck::showRectangleBanner(rectangleBannerPostion::Center);
    EXPECT_EQ(AdSponsor::Show_Level_No(3), "");
    AdSponsor::RateGame();

    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_THAT(host.takeCalls(), IsEmpty());
    // A class of the same name from another loader is a different class with its own static
    // fields. Its calls text shows that isIconLoaded was the one method that ran in it.
    jclass sparse = engine::JniHelper::findClass(env, "org/abchatch/promodeck/PromoDeckBridge");
    ASSERT_NE(sparse, nullptr);
    jfieldID callsField = env->GetStaticFieldID(sparse, "calls", "Ljava/lang/String;");
    auto calls = static_cast<jstring>(env->GetStaticObjectField(sparse, callsField));
    EXPECT_EQ(engine::JniHelper::jstring2string(env, calls), "isIconLoaded;");
    env->DeleteLocalRef(calls);
    env->DeleteLocalRef(sparse);

    // Without an activity the system class loader is back in charge
    engine::JniHelper::setClassLoaderFrom(env, nullptr);
    EXPECT_FALSE(PromoDeck::isIconADLoaded());
    EXPECT_THAT(host.takeCalls(), ElementsAre("isIconLoaded()"));
}

TEST_F(PromoDeckHostTest, RewardCallbacksFromAJavaThreadReachTheLastRegisteredListenerInATick) {
    RecordingListener first;
    RecordingListener second;
    PromoDeck::setPromoDeckRewardListener(&first);
    PromoDeck::setPromoDeckRewardListener(&second);

    // All three callbacks are waiting when this returns, so a single tick delivers them.
    host.rewardCallbacksFromJavaThread();
    EXPECT_THAT(second.heard(), IsEmpty()) << "the SDK's thread must not call the listener";
    engine::Director::getInstance()->tick(1.0 / 60, false);

    EXPECT_THAT(first.heard(), IsEmpty());
    EXPECT_THAT(second.heard(), ElementsAre("loaded", "failed", "earned"));
    for (std::thread::id thread : second.threads()) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_THAT(host.takeCalls(), IsEmpty()) << "registering a listener must not call the host";

    // Removed before the tick that would deliver them: nobody hears them
    host.rewardCallbacksFromJavaThread();
    // The listener is looked up when the tick runs, not when a callback arrives, so removing it
    // also silences callbacks that are already waiting.
    PromoDeck::removePromoDeckRewardListener();
    engine::Director::getInstance()->tick(1.0 / 60, false);
    EXPECT_EQ(second.heard().size(), 3u);
    EXPECT_EQ(PromoDeck::getPromoDeckRewardListener(), nullptr);
}

TEST_F(PromoDeckHostTest, RewardCallbacksWithoutAListenerDoNothing) {
    fixtures::LogCapture log;
    host.rewardCallbacksFromJavaThread();
    engine::Director::getInstance()->tick(1.0 / 60, false);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace

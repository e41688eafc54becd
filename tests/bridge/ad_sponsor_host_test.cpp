/*
 * Tests the bridge in both directions against a scripted Java host. For outgoing calls a test runs
 * a native operation and compares takeCalls() with the expected method names and arguments. For
 * incoming ones it calls a Java method that ends in a registered native, then looks at the
 * listener, the log or the stored activity. The shared fixture checks for pending exceptions and
 * JNI warnings after each test.
 */
#include "bridge/AdSponsor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "bridge/PromoDeck.h"
#include "bridge/mHelper.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "tests/bridge/JvmTest.h"
#include "tests/bridge/RecordingListener.h"
#include "tests/fixtures/engine/LogCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AdSponsorHostTest = bridgetest::JvmTest;

TEST_F(AdSponsorHostTest, EveryCommandReachesItsActivityMethodOnce) {
    struct Case {
        void (*operation)();
        const char* call;
    };
    const Case cases[] = {
        {AdSponsor::RateGame, "Review_Popup()"},
        {AdSponsor::showVideoSponsorAds, "showVideoSponsorAdsMethod()"},
        {AdSponsor::showSponsorAds, "showSponsorAdsMethod()"},
        {AdSponsor::AppOpenMethod, "AppOpenMethod()"},
    };
    for (const Case& c : cases) {
        c.operation();
        // Taken inside the loop, so each operation is held to exactly one call of its own, with
        // nothing carried over from the one before.
        EXPECT_THAT(host.takeCalls(), ElementsAre(c.call));
    }
}

TEST_F(AdSponsorHostTest, AFirebaseEventNameArrivesIntactBeyondAscii) {
    // e acute, the zebra emoji outside the Basic Multilingual Plane, and a CJK letter
    AdSponsor::setFirebaseEvent("AlphabetEnd\xC3\xA9\xF0\x9F\xA6\x93\xE5\xAD\x97");
    AdSponsor::setFirebaseEvent("");
    // The host reports code points, not UTF-16 units: the four bytes F0 9F A6 93 arrive as the
    // single U+1F993, not as two surrogates. An empty name still makes a call, shown with empty
    // brackets.
    EXPECT_THAT(host.takeCalls(),
                ElementsAre("firebaseEvent(U+0041 U+006C U+0070 U+0068 U+0061 U+0062 U+0065 "
                            "U+0074 U+0045 U+006E U+0064 U+00E9 U+1F993 U+5B57)",
                            "firebaseEvent()"));
}

TEST_F(AdSponsorHostTest, ShowLevelNumberReturnsTheHostTextOrEmpty) {
    host.answer("Show_Level_call", "Level 7 \xE2\x9C\x93");
    EXPECT_EQ(AdSponsor::Show_Level_No(7), "Level 7 \xE2\x9C\x93");
    // A null from the host must come out as an empty string, and the level -1 must reach the host
    // unchanged.
    host.answer("Show_Level_call", std::nullopt);
    EXPECT_EQ(AdSponsor::Show_Level_No(-1), "");
    EXPECT_THAT(host.takeCalls(), ElementsAre("Show_Level_call(7)", "Show_Level_call(-1)"));

    host.fail("Show_Level_call");
    fixtures::LogCapture log;
    // A throwing host method also gives an empty string, but is logged once. The exception must
    // not stay pending, or TearDown fails the test.
    EXPECT_EQ(AdSponsor::Show_Level_No(2), "");
    EXPECT_EQ(log.countContaining("AppActivity.Show_Level_call threw"), 1u);
}

TEST_F(AdSponsorHostTest, BannerAdLoadedTakesAnyTextAndChangesNothing) {
    bridgetest::RecordingListener listener;
    // Registered so that a stray reward callback would be heard, and so that a change of listener
    // would show.
    PromoDeck::setPromoDeckRewardListener(&listener);
    fixtures::LogCapture log;
    jclass base = env->FindClass("org/abchatch/app/HostActivity");
    jmethodID bannerAdLoaded =
        env->GetStaticMethodID(base, "BannerAdLoaded", "(Ljava/lang/String;)V");
    ASSERT_NE(bannerAdLoaded, nullptr);
    jstring text = engine::JniHelper::newString(env, "top \xF0\x9F\x90\x9D");

    env->CallStaticVoidMethod(base, bannerAdLoaded, text);
    EXPECT_FALSE(env->ExceptionCheck());
    // A null string must be accepted just like real text.
    env->CallStaticVoidMethod(base, bannerAdLoaded, nullptr);
    EXPECT_FALSE(env->ExceptionCheck());

    EXPECT_EQ(PromoDeck::getPromoDeckRewardListener(), &listener);
    EXPECT_THAT(listener.heard(), IsEmpty());
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_THAT(host.takeCalls(), IsEmpty());
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(base);
}

// The host hands its activity over on a thread of its own; the game thread takes it in at its
// next frame, so the class loader never changes under a lookup of the game's
TEST_F(AdSponsorHostTest, TheActivityHandsItselfOverThroughItsNativeMethod) {
    jclass activityClass = env->FindClass("org/abchatch/app/AppActivity");
    // AllocObject makes the instance without running a constructor.
    jobject activity = env->AllocObject(activityClass);
    // A local reference is valid only on the thread that made it, so the host thread gets a global
    // one.
    jobject shared = env->NewGlobalRef(activity);
    // Starts as true, so only the check on the host thread can let the test go on. It is read
    // after join(), which makes that write visible here.
    bool thrown = true;
    std::thread hostThread([&] {
        JNIEnv* hostEnv = engine::JniHelper::getEnv();
        jclass type = hostEnv->GetObjectClass(shared);
        hostEnv->CallVoidMethod(shared, hostEnv->GetMethodID(type, "attachToGame", "()V"));
        thrown = hostEnv->ExceptionCheck();
        hostEnv->ExceptionClear();
        hostEnv->DeleteLocalRef(type);
    });
    hostThread.join();
    ASSERT_FALSE(thrown);
    // The handover has run, but no frame has passed since, so the activity is not in place yet.
    EXPECT_EQ(engine::JniHelper::getActivity(), nullptr);

    engine::Director::getInstance()->tick(1.0 / 60, false);
    // Two references to one object may differ as pointers, so IsSameObject has to compare them.
    EXPECT_TRUE(env->IsSameObject(engine::JniHelper::getActivity(), activity));
    // Its loader is the system one here, which still finds the scripted host
    AdSponsor::RateGame();
    EXPECT_THAT(host.takeCalls(), ElementsAre("Review_Popup()"));
    env->DeleteGlobalRef(shared);
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(activityClass);
}

// These operations must leave the host untouched, so a single look after all of them is enough.
TEST_F(AdSponsorHostTest, HelperOperationsCallNothing) {
    for (void (*operation)() :
         {mHelper::MoreApps, mHelper::openParentalGate, mHelper::shareImage,
          mHelper::saveImageToCameraRoll, mHelper::Show_Banner, mHelper::Hide_Banner}) {
        operation();
    }
    EXPECT_THAT(host.takeCalls(), IsEmpty());
}

}  // namespace

/*
 * Passes each request straight to a static Java method of the host's activity and keeps no state
 * between calls; requests without arguments share one helper.
 */
#include "bridge/AdSponsor.h"

#include <cstdint>

#include "engine/jni/JniHelper.h"

namespace {

constexpr const char* kActivityClass = "org/abchatch/app/AppActivity";

// Fits only static methods that take nothing and return void, because the signature is fixed.
void callHost(const char* method) {
    engine::JniHelper::callStaticVoidMethod(kActivityClass, method, "()V");
}

}  // namespace

void AdSponsor::RateGame() {
    callHost("Review_Popup");
}

void AdSponsor::showVideoSponsorAds() {
    callHost("showVideoSponsorAdsMethod");
}

void AdSponsor::showSponsorAds() {
    callHost("showSponsorAdsMethod");
}

void AdSponsor::AppOpenMethod() {
    callHost("AppOpenMethod");
}

void AdSponsor::setFirebaseEvent(const std::string& name) {
    engine::JniHelper::callStaticVoidMethod(kActivityClass, "firebaseEvent",
                                            "(Ljava/lang/String;)V", name);
}

std::string AdSponsor::Show_Level_No(int level) {
    return engine::JniHelper::callStaticStringMethod(kActivityClass, "Show_Level_call",
                                                     "(I)Ljava/lang/String;", int32_t(level));
}

#include "bridge/PromoDeck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "bridge/HostAnswer.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"

namespace {

// Read and written on the game thread only; host callbacks reach it through the director's queue
PromoDeckRewardListener* rewardListener = nullptr;

constexpr const char* kBridgeClass = "org/abchatch/promodeck/PromoDeckBridge";

void callHost(const char* method) {
    engine::JniHelper::callStaticVoidMethod(kBridgeClass, method, "()V");
}

std::string askHost(const char* method) {
    return engine::JniHelper::callStaticStringMethod(kBridgeClass, method, "()Ljava/lang/String;");
}

// No trimming, no case folding
bool isYes(const std::string& text) {
    return text == "YES";
}

// Truncated toward zero; what a 32-bit int cannot hold goes to its nearest bound
int32_t toPixels(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(value), lowest, highest));
}

}  // namespace

bool PromoDeck::isIconADLoaded() {
    return isYes(askHost("isIconLoaded"));
}

bool PromoDeck::isInterstitalADLoaded() {
    return isYes(askHost("isLoadinterstitialAd"));
}

bool PromoDeck::isOverlayADLoaded() {
    return isYes(askHost("isAlertLoaded"));
}

int PromoDeck::getBannerHeight() {
    return readHostInt(askHost("bannerHeight"));
}

void PromoDeck::ShowOverlayAD() {
    callHost("ShowAlertAD");
}

void PromoDeck::showMoreApps() {
    callHost("moreApps");
}

void PromoDeck::showRewardAds() {
    callHost("RewardVideoAD");
}

void PromoDeck::showAppOpenAD() {
    callHost("AppOpenAD");
}

void PromoDeck::showBannerAdsTop() {
    callHost("bannerAdTop");
}

void PromoDeck::showBannerAdsBottom() {
    callHost("bannerAdBottom");
}

void PromoDeck::hideBannerAds() {
    callHost("hideBanner");
}

void PromoDeck::showInterstitialAds() {
    callHost("interstitialAd");
}

void PromoDeck::showRectangleBanner(rectangleBannerPostion position) {
    engine::JniHelper::callStaticVoidMethod(kBridgeClass, "showRectangleBanner", "(I)V",
                                            static_cast<int32_t>(position));
}

void PromoDeck::hideRectangleBanner() {
    callHost("rectangleBannerHide");
}

void PromoDeck::showIconAd(float x, float y, float width, float height) {
    engine::Director* director = engine::Director::getInstance();
    engine::Size design = director->getWinSize();
    engine::Size frame = director->getWinSizeInPixels();
    // The exact-fit factors frame / design, applied as a multiplication and then a division so
    // that a value landing on a whole pixel is not truncated to the one below
    auto toScreenX = [&](double units) { return units * frame.width / design.width; };
    auto toScreenY = [&](double units) { return units * frame.height / design.height; };

    // Design units grow upward from the bottom left; the host's pixels downward from the top
    double left = frame.width / 2.0 + toScreenX((x - width / 2.0) - design.width / 2.0);
    double top = frame.height / 2.0 - toScreenY((y + height / 2.0) - design.height / 2.0);
    engine::JniHelper::callStaticVoidMethod(kBridgeClass, "showIconAd", "(IIII)V", toPixels(left),
                                            toPixels(top), toPixels(toScreenX(width)),
                                            toPixels(toScreenY(height)));
}

void PromoDeck::hideIconAd() {
    showIconAd(0, 0, 0, 0);
}

void PromoDeck::setPromoDeckRewardListener(PromoDeckRewardListener* listener) {
    rewardListener = listener;
}

void PromoDeck::removePromoDeckRewardListener() {
    rewardListener = nullptr;
}

PromoDeckRewardListener* PromoDeck::getPromoDeckRewardListener() {
    return rewardListener;
}

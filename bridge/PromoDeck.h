#pragma once

#include <cstdint>

#include "bridge/PromoDeckRewardListener.h"

// Where the host puts its rectangle banner; it reaches the host as the plain integer
enum class rectangleBannerPostion : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Center = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The game's road to the host's ad SDK: each operation is one synchronous call into a static
// method of the host's PromoDeckBridge on the calling thread. Without a host (or that method)
// an operation does nothing and a query answers false or 0
class PromoDeck {
public:
    PromoDeck() = delete;

    // True exactly when the host answers "YES"
    static bool isIconADLoaded();
    static bool isInterstitalADLoaded();
    static bool isOverlayADLoaded();
    // The host's banner height in screen pixels, read as an int from its text
    static int getBannerHeight();

    static void ShowOverlayAD();
    static void showMoreApps();
    static void showRewardAds();
    static void showAppOpenAD();
    static void showBannerAdsTop();
    static void showBannerAdsBottom();
    static void hideBannerAds();
    static void showInterstitialAds();
    static void showRectangleBanner(rectangleBannerPostion position);
    static void hideRectangleBanner();

    // The rectangle in design units with (x, y) its centre; the host gets screen pixels
    static void showIconAd(float x, float y, float width, float height);
    // A zero-sized icon rectangle, which the host takes as the order to remove the icon ad
    static void hideIconAd();

    // On the game thread only. The listener is not owned: its owner removes it before it goes.
    // The last registration wins; neither operation calls the host
    static void setPromoDeckRewardListener(PromoDeckRewardListener* listener);
    static void removePromoDeckRewardListener();
    static PromoDeckRewardListener* getPromoDeckRewardListener();
};

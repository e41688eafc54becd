package org.abchatch.promodeck;

import org.abchatch.testhost.HostScript;

/** The ad SDK as the tests script it: every method records its call and answers what it is told. */
public final class PromoDeckBridge {
    private PromoDeckBridge() {}

    public static String isIconLoaded() { return HostScript.call("isIconLoaded", ""); }

    public static String isLoadinterstitialAd() {
        return HostScript.call("isLoadinterstitialAd", "");
    }

    public static String isAlertLoaded() { return HostScript.call("isAlertLoaded", ""); }

    public static String bannerHeight() { return HostScript.call("bannerHeight", ""); }

    public static void ShowAlertAD() { HostScript.call("ShowAlertAD", ""); }

    public static void moreApps() { HostScript.call("moreApps", ""); }

    public static void RewardVideoAD() { HostScript.call("RewardVideoAD", ""); }

    public static void AppOpenAD() { HostScript.call("AppOpenAD", ""); }

    public static void bannerAdTop() { HostScript.call("bannerAdTop", ""); }

    public static void bannerAdBottom() { HostScript.call("bannerAdBottom", ""); }

    public static void hideBanner() { HostScript.call("hideBanner", ""); }

    public static void interstitialAd() { HostScript.call("interstitialAd", ""); }

    public static void rectangleBannerHide() { HostScript.call("rectangleBannerHide", ""); }

    public static void showRectangleBanner(int position) {
        HostScript.call("showRectangleBanner", String.valueOf(position));
    }

    public static void showIconAd(int left, int top, int width, int height) {
        HostScript.call("showIconAd", left + ", " + top + ", " + width + ", " + height);
    }
}

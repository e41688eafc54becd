package org.abchatch.promodeck;

import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;
import org.abchatch.app.HostActivity;
import org.abchatch.app.HostLog;

/**
 * The desktop stand-in for the ad SDK. It answers the game's queries as the chosen mode says
 * and logs every call; nothing is ever shown. The clock starts when the class is first used.
 */
public final class PromoDeckBridge {
    private static final AdMode MODE = AdMode.fromProperty(System.getProperty("abchatch.ads"));
    private static final long START_NANOS = System.nanoTime();
    private static final ScheduledExecutorService SDK_THREAD =
        Executors.newSingleThreadScheduledExecutor(task -> {
            Thread thread = new Thread(task, "promodeck-sdk");
            thread.setDaemon(true);
            return thread;
        });

    private static final AdSlot ICON = new AdSlot(MODE.otherAdsDelayMs);
    private static final AdSlot OVERLAY = new AdSlot(MODE.otherAdsDelayMs);
    private static final AdSlot APP_OPEN = new AdSlot(MODE.otherAdsDelayMs);
    private static final AdSlot RECTANGLE = new AdSlot(MODE.otherAdsDelayMs);
    private static final AdSlot INTERSTITIAL = new AdSlot(MODE.interstitialDelayMs);

    /** "top", "bottom", or null while no banner is shown. */
    private static String bannerPlace;
    private static boolean rewardLoaded;

    static {
        HostLog.sdk("ads mode " + MODE.label());
        scheduleRewardLoad();
    }

    private PromoDeckBridge() {}

    public static synchronized String isIconLoaded() {
        return answer("isIconLoaded()", ICON.isReady(nowMs()));
    }

    public static synchronized String isLoadinterstitialAd() {
        return answer("isLoadinterstitialAd()", INTERSTITIAL.isReady(nowMs()));
    }

    public static synchronized String isAlertLoaded() {
        return answer("isAlertLoaded()", OVERLAY.isReady(nowMs()));
    }

    public static synchronized String bannerHeight() {
        String height = String.valueOf(bannerPlace == null ? 0 : MODE.bannerHeight);
        HostLog.call("bannerHeight()", HostLog.quote(height));
        return height;
    }

    public static synchronized void ShowAlertAD() { show("ShowAlertAD()", OVERLAY, "overlay ad"); }

    public static synchronized void moreApps() {
        HostLog.call("moreApps()", "would open the more-games page");
    }

    public static synchronized void RewardVideoAD() {
        if (!rewardLoaded) {
            HostLog.call("RewardVideoAD()", "reward ad not loaded");
            return;
        }
        rewardLoaded = false;
        HostLog.call("RewardVideoAD()", "reward ad shown and closed");
        callGameSoon(
            "PromoDeckOnUserEarnedReward()", PromoDeckRewardedAdmob::PromoDeckOnUserEarnedReward);
        scheduleRewardLoad();
    }

    public static synchronized void AppOpenAD() { show("AppOpenAD()", APP_OPEN, "app-open ad"); }

    public static synchronized void bannerAdTop() { showBanner("bannerAdTop()", "top"); }

    public static synchronized void bannerAdBottom() { showBanner("bannerAdBottom()", "bottom"); }

    public static synchronized void hideBanner() {
        HostLog.call("hideBanner()", bannerPlace == null ? "no banner shown" : "banner hidden");
        bannerPlace = null;
    }

    public static synchronized void interstitialAd() {
        show("interstitialAd()", INTERSTITIAL, "interstitial");
    }

    public static synchronized void showRectangleBanner(int position) {
        String call = "showRectangleBanner(" + position + ")";
        if (RECTANGLE.isReady(nowMs())) {
            HostLog.call(call, "rectangle banner shown at position " + position);
        } else {
            HostLog.call(call, "rectangle banner not loaded");
        }
    }

    public static synchronized void rectangleBannerHide() {
        HostLog.call("rectangleBannerHide()", "rectangle banner hidden");
    }

    /** A rectangle of width 0 and height 0 removes the icon ad. */
    public static synchronized void showIconAd(int left, int top, int width, int height) {
        String call = "showIconAd(" + left + ", " + top + ", " + width + ", " + height + ")";
        if (width == 0 && height == 0) {
            HostLog.call(call, "icon ad removed");
        } else if (ICON.isReady(nowMs())) {
            HostLog.call(call,
                "icon ad shown at (" + left + ", " + top + "), " + width + " x " + height + " px");
        } else {
            HostLog.call(call, "icon ad not loaded");
        }
    }

    private static long nowMs() { return (System.nanoTime() - START_NANOS) / 1_000_000; }

    private static String answer(String call, boolean yes) {
        String text = yes ? "YES" : "NO";
        HostLog.call(call, HostLog.quote(text));
        return text;
    }

    private static void show(String call, AdSlot slot, String what) {
        HostLog.call(
            call, slot.consume(nowMs()) ? what + " shown and closed" : what + " not loaded");
    }

    private static void showBanner(String call, String place) {
        if (MODE.bannerHeight == 0) {
            HostLog.call(call, "no banner loaded");
            return;
        }
        bannerPlace = place;
        HostLog.call(call, "banner shown at the " + place + ", " + MODE.bannerHeight + " px high");
        callGameSoon("BannerAdLoaded(" + HostLog.quote(place) + ")",
            () -> HostActivity.BannerAdLoaded(place));
    }

    private static void scheduleRewardLoad() {
        if (MODE.rewardDelayMs == AdSlot.NEVER) return;
        SDK_THREAD.schedule(
            PromoDeckBridge::finishRewardLoad, MODE.rewardDelayMs, TimeUnit.MILLISECONDS);
    }

    private static void finishRewardLoad() {
        if (MODE.rewardFails) {
            callGame("PromoDeckOnRewardAdFailedToLoad()",
                PromoDeckRewardedAdmob::PromoDeckOnRewardAdFailedToLoad);
            return;
        }
        synchronized (PromoDeckBridge.class) {
            rewardLoaded = true;
        }
        callGame("PromoDeckOnRewardADLoaded()", PromoDeckRewardedAdmob::PromoDeckOnRewardADLoaded);
    }

    private static void callGameSoon(String call, Runnable callback) {
        SDK_THREAD.execute(() -> callGame(call, callback));
    }

    /** Runs on the SDK's thread, outside the lock, as a real SDK would call back. */
    private static void callGame(String call, Runnable callback) {
        try {
            callback.run();
            HostLog.sdk(call + " -> delivered to the game");
        } catch (UnsatisfiedLinkError missing) {
            HostLog.sdk(call + " -> the game's library is not loaded");
        }
    }
}

package org.abchatch.promodeck;

import java.util.Locale;
import org.abchatch.app.HostLog;

/** How the desktop ad SDK behaves, chosen with the system property abchatch.ads. */
enum AdMode {
    /** The interstitial soon ready, so the opening screen fills quickly; no icon ad, no banner. */
    QUIET(AdSlot.NEVER, 3000, 0, AdSlot.NEVER, false),
    /** Every ad loads after a few seconds; a shown banner is 90 pixels high. */
    FULL(3000, 3000, 90, 5000, false),
    /** Nothing ever loads; the reward ad reports that it failed. */
    NONE(AdSlot.NEVER, AdSlot.NEVER, 0, 5000, true),
    /** As FULL, with everything ready at once. */
    INSTANT(0, 0, 90, 0, false);

    /** The icon ad, the overlay, the app-open ad and the rectangle banner. */
    final long otherAdsDelayMs;
    final long interstitialDelayMs;
    /** The height of a shown banner in pixels; 0 when no banner ever loads. */
    final int bannerHeight;
    final long rewardDelayMs;
    final boolean rewardFails;

    AdMode(long otherAdsDelayMs, long interstitialDelayMs, int bannerHeight, long rewardDelayMs,
        boolean rewardFails) {
        this.otherAdsDelayMs = otherAdsDelayMs;
        this.interstitialDelayMs = interstitialDelayMs;
        this.bannerHeight = bannerHeight;
        this.rewardDelayMs = rewardDelayMs;
        this.rewardFails = rewardFails;
    }

    String label() { return name().toLowerCase(Locale.ROOT); }

    static AdMode fromProperty(String value) {
        if (value == null || value.isEmpty()) return QUIET;
        for (AdMode mode : values()) {
            if (mode.label().equals(value)) return mode;
        }
        HostLog.sdk("unknown ads mode " + HostLog.quote(value) + ", using quiet");
        return QUIET;
    }
}

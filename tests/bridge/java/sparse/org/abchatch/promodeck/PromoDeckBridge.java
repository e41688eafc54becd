package org.abchatch.promodeck;

/**
 * An older ad SDK: one query as the game expects it, two methods under the game's names with other
 * descriptors, and nothing else.
 */
public final class PromoDeckBridge {
    /** The calls received, so a test can see that the mismatched methods were never taken. */
    public static String calls = "";

    private PromoDeckBridge() {}

    public static String isIconLoaded() {
        calls += "isIconLoaded;";
        return "YES";
    }

    public static int bannerHeight() {
        calls += "bannerHeight;";
        return 50;
    }

    public static void showIconAd(float x, float y, float width, float height) {
        calls += "showIconAd;";
    }
}

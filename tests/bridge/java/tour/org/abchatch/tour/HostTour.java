package org.abchatch.tour;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import org.abchatch.app.AppActivity;
import org.abchatch.promodeck.PromoDeckBridge;

/**
 * Runs every host method the game calls, by hand, and checks that each call logged exactly one
 * line. With the path of the game's library as argument it loads that first, hands it the
 * activity and lets the SDK call back into it. Exits 1 when a count is off or a callback fails.
 */
public final class HostTour {
    private static final int HOST_CALLS = 22;

    private HostTour() {}

    public static void main(String[] args) throws Exception {
        boolean withLibrary = args.length > 0;
        if (withLibrary) {
            System.load(args[0]);
            new AppActivity().attachToGame();
        }

        PrintStream console = System.out;
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.setOut(
            new PrintStream(new TeeStream(console, captured), true, StandardCharsets.UTF_8));

        PromoDeckBridge.isIconLoaded();
        PromoDeckBridge.isLoadinterstitialAd();
        PromoDeckBridge.isAlertLoaded();
        PromoDeckBridge.bannerAdTop();
        PromoDeckBridge.bannerHeight();
        PromoDeckBridge.hideBanner();
        PromoDeckBridge.bannerAdBottom();
        PromoDeckBridge.ShowAlertAD();
        PromoDeckBridge.moreApps();
        PromoDeckBridge.RewardVideoAD();
        PromoDeckBridge.AppOpenAD();
        PromoDeckBridge.interstitialAd();
        PromoDeckBridge.showRectangleBanner(4);
        PromoDeckBridge.rectangleBannerHide();
        PromoDeckBridge.showIconAd(100, 1236, 200, 200);
        PromoDeckBridge.showIconAd(0, 1536, 0, 0);
        AppActivity.Review_Popup();
        AppActivity.showVideoSponsorAdsMethod();
        AppActivity.showSponsorAdsMethod();
        AppActivity.AppOpenMethod();
        AppActivity.firebaseEvent("AlphabetEnd26");
        AppActivity.Show_Level_call(3);
        // Lets the SDK's own thread make its callbacks before the count
        Thread.sleep(200);

        System.out.flush();
        System.setOut(console);
        String log = captured.toString(StandardCharsets.UTF_8);
        int hostLines = count(log, "[host] ");
        boolean ok = hostLines == HOST_CALLS;
        if (!ok)
            System.out.println("tour: expected " + HOST_CALLS + " host lines, got " + hostLines);
        if (withLibrary
            && (log.contains("library is not loaded")
                || !log.contains("-> delivered to the game"))) {
            System.out.println("tour: the SDK could not call the game's library");
            ok = false;
        }
        System.out.println(ok ? "tour: one line per host call" : "tour: FAILED");
        System.exit(ok ? 0 : 1);
    }

    private static int count(String log, String prefix) {
        int lines = 0;
        for (String line : log.split("\n")) {
            if (line.startsWith(prefix)) lines++;
        }
        return lines;
    }
}

package org.abchatch.app;

/**
 * The desktop host activity. The game calls these static methods; a desktop has no store, no
 * sponsor pages and no analytics service, so each logs what it would do.
 */
public class AppActivity extends HostActivity {
    /**
     * The desktop app: loads the game's library, whose load hook creates the game, and gives it
     * this thread until the game ends. The arguments are the game's command line.
     */
    public static void main(String[] args) {
        System.loadLibrary("alphabet");
        new AppActivity().attachToGame();
        System.exit(runGame(args));
    }

    private static native int runGame(String[] args);

    public static void Review_Popup() {
        HostLog.call("Review_Popup()", "would open the store's rating dialog");
    }

    public static void showVideoSponsorAdsMethod() {
        HostLog.call("showVideoSponsorAdsMethod()", "would open the sponsor's video page");
    }

    public static void showSponsorAdsMethod() {
        HostLog.call("showSponsorAdsMethod()", "would open the sponsor's page");
    }

    public static void AppOpenMethod() {
        HostLog.call("AppOpenMethod()", "nothing to do on a desktop");
    }

    public static void firebaseEvent(String name) {
        HostLog.call(
            "firebaseEvent(" + HostLog.quote(name) + ")", "no analytics service on a desktop");
    }

    public static String Show_Level_call(int level) {
        String text = "Level " + level;
        HostLog.call("Show_Level_call(" + level + ")", HostLog.quote(text));
        return text;
    }
}

package org.abchatch.app;

import org.abchatch.testhost.HostScript;

/** The host activity as the tests script it. */
public class AppActivity extends HostActivity {
    public static void Review_Popup() { HostScript.call("Review_Popup", ""); }

    public static void showVideoSponsorAdsMethod() {
        HostScript.call("showVideoSponsorAdsMethod", "");
    }

    public static void showSponsorAdsMethod() { HostScript.call("showSponsorAdsMethod", ""); }

    public static void AppOpenMethod() { HostScript.call("AppOpenMethod", ""); }

    public static void firebaseEvent(String name) {
        HostScript.call("firebaseEvent", HostScript.codePoints(name));
    }

    public static String Show_Level_call(int level) {
        return HostScript.call("Show_Level_call", String.valueOf(level));
    }
}

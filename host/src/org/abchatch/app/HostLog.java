package org.abchatch.app;

/** One line per host call on standard output, so a desktop run shows everything the game asks. */
public final class HostLog {
    private HostLog() {}

    /** A call the game made into the host, with what the host did or answered. */
    public static void call(String call, String result) {
        System.out.println("[host] " + call + " -> " + result);
    }

    /** Something the ad SDK did on its own, such as calling back into the game. */
    public static void sdk(String event) { System.out.println("[sdk] " + event); }

    /** A text as the log shows it: quoted, or null. */
    public static String quote(String text) { return text == null ? "null" : "\"" + text + "\""; }
}

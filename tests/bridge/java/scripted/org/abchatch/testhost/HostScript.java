package org.abchatch.testhost;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.abchatch.promodeck.PromoDeckRewardedAdmob;

/** What the scripted host answers, which calls it received, and a few probes for the tests. */
public final class HostScript {
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();
    private static final List<String> calls = new ArrayList<>();
    private static boolean failingAll = false;
    private static long delayMillis = 0;

    private HostScript() {}

    public static synchronized void reset() {
        answers.clear();
        failing.clear();
        calls.clear();
        failingAll = false;
        delayMillis = 0;
    }

    /** The text a query method returns from now on; null is a valid answer. */
    public static synchronized void answer(String method, String text) {
        answers.put(method, text);
    }

    /** The method throws from now on, after recording its call. */
    public static synchronized void fail(String method) { failing.add(method); }

    /** Every method throws from now on, after recording its call. */
    public static synchronized void failAll() { failingAll = true; }

    /** Every method takes this long to answer from now on, as a busy ad SDK may. */
    public static synchronized void answerAfter(long millis) { delayMillis = millis; }

    /** The calls received since the last take, as "name(args)". */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Called by every scripted host method. */
    public static synchronized String call(String method, String args) {
        calls.add(method + "(" + args + ")");
        if (delayMillis > 0) {
            try {
                Thread.sleep(delayMillis);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        if (failingAll || failing.contains(method))
            throw new IllegalStateException("scripted failure in " + method);
        return answers.get(method);
    }

    /** Makes the three reward callbacks from a fresh Java thread and waits for it. */
    public static void rewardCallbacksFromJavaThread() throws InterruptedException {
        Thread sdk = new Thread(() -> {
            PromoDeckRewardedAdmob.PromoDeckOnRewardADLoaded();
            PromoDeckRewardedAdmob.PromoDeckOnRewardAdFailedToLoad();
            PromoDeckRewardedAdmob.PromoDeckOnUserEarnedReward();
        }, "scripted-sdk");
        sdk.start();
        sdk.join();
    }

    public static int liveThreadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) count++;
        }
        return count;
    }

    /**
     * An AppActivity loaded from that jar by a loader of its own, which does not see the test
     * classes.
     */
    public static Object activityFrom(String jarPath) throws Exception {
        URLClassLoader loader = new URLClassLoader(
            new URL[] {Path.of(jarPath).toUri().toURL()}, ClassLoader.getPlatformClassLoader());
        return loader.loadClass("org.abchatch.app.AppActivity")
            .getDeclaredConstructor()
            .newInstance();
    }

    /** The code points of a text as "U+0041 U+1F600", so a test can check what arrived. */
    public static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(cp -> {
            if (out.length() > 0) out.append(' ');
            out.append(String.format("U+%04X", cp));
        });
        return out.toString();
    }

    /** A text from code points given as "U+0041 U+1F600"; the units may include lone surrogates. */
    public static String fromUnits(String units) {
        StringBuilder out = new StringBuilder();
        for (String unit : units.split(" "))
            out.append((char) Integer.parseInt(unit.substring(2), 16));
        return out.toString();
    }
}

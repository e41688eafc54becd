package org.abchatch.promodeck;

/** One kind of ad: ready a fixed delay after start, and again that long after each showing. */
final class AdSlot {
    static final long NEVER = -1;

    private final long delayMs;
    private long readyAtMs;

    AdSlot(long delayMs) {
        this.delayMs = delayMs;
        this.readyAtMs = delayMs;
    }

    boolean isReady(long nowMs) { return delayMs != NEVER && nowMs >= readyAtMs; }

    /** Shows the ad if it is ready; the SDK then loads the next one. */
    boolean consume(long nowMs) {
        if (!isReady(nowMs)) return false;
        readyAtMs = nowMs + delayMs;
        return true;
    }
}

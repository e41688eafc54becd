package org.abchatch.app;

/**
 * The base of the host activity: what it declares natively is implemented by the game's library.
 */
public abstract class HostActivity {
    /**
     * Hands this activity to the game once its library is loaded: the game then finds the host's
     * classes through this activity's class loader and creates its analytics with it.
     */
    public final void attachToGame() { nativeSetActivity(); }

    private native void nativeSetActivity();

    /** The ad SDK reports a loaded banner; the game accepts the text and keeps nothing. */
    public static native void BannerAdLoaded(String text);
}

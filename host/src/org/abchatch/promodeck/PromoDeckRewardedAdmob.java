package org.abchatch.promodeck;

/** The ad SDK's rewarded-ad events, implemented by the game's library. */
public final class PromoDeckRewardedAdmob {
    private PromoDeckRewardedAdmob() {}

    public static native void PromoDeckOnRewardADLoaded();

    public static native void PromoDeckOnRewardAdFailedToLoad();

    public static native void PromoDeckOnUserEarnedReward();
}

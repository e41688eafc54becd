#pragma once

#include <jni.h>

// The native methods of the host's org.abchatch.promodeck.PromoDeckRewardedAdmob. They arrive on
// the ad SDK's threads and only queue the call; the game thread tells the listener registered
// at its next tick
extern "C" {
JNIEXPORT void JNICALL Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardADLoaded(
    JNIEnv* env, jclass caller);
JNIEXPORT void JNICALL
Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardAdFailedToLoad(JNIEnv* env,
                                                                                   jclass caller);
JNIEXPORT void JNICALL
Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnUserEarnedReward(JNIEnv* env,
                                                                               jclass caller);
}

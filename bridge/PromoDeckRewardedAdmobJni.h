#pragma once

#include <jni.h>

// The native methods of the host's org.abchatch.promodeck.PromoDeckRewardedAdmob. They arrive on
// the ad SDK's thread and only read the registered listener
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

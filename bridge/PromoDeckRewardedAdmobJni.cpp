#include "bridge/PromoDeckRewardedAdmobJni.h"

#include "bridge/PromoDeck.h"

namespace {

// One load of the pointer, so a listener removed meanwhile is either called whole or not at all
template <void (PromoDeckRewardListener::*Notify)()>
void notifyListener() {
    if (PromoDeckRewardListener* listener = promoDeckRewardListener.load()) (listener->*Notify)();
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL
Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardADLoaded(JNIEnv*, jclass) {
    notifyListener<&PromoDeckRewardListener::onRewardADLoaded>();
}

JNIEXPORT void JNICALL
Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardAdFailedToLoad(JNIEnv*,
                                                                                   jclass) {
    notifyListener<&PromoDeckRewardListener::onRewardAdFailedToLoad>();
}

JNIEXPORT void JNICALL
Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnUserEarnedReward(JNIEnv*, jclass) {
    notifyListener<&PromoDeckRewardListener::onUserEarnedReward>();
}

}  // extern "C"

#include "bridge/PromoDeckRewardedAdmobJni.h"

#include "bridge/PromoDeck.h"
#include "engine/director/Director.h"

namespace {

// The host calls on its own threads; the listener is called on the game thread in the next frame,
// if one is registered by then, so it is never called while or after its owner removes it
template <void (PromoDeckRewardListener::*Notify)()>
void notifyListener() {
    engine::Director::getInstance()->getMainThreadQueue().post([] {
        if (PromoDeckRewardListener* listener = PromoDeck::getPromoDeckRewardListener()) {
            (listener->*Notify)();
        }
    });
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

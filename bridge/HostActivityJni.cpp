#include "bridge/HostActivityJni.h"

#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"

extern "C" {

// Nothing is handed to the game: the text is read on the host's thread, where its local
// reference lives, and the game keeps nothing of it
JNIEXPORT void JNICALL Java_org_abchatch_app_HostActivity_BannerAdLoaded(JNIEnv* env, jclass,
                                                                         jstring text) {
    engine::JniHelper::jstring2string(env, text);
    if (text) env->DeleteLocalRef(text);
}

// The host may hand its activity over on a thread of its own while the game thread looks up
// host classes, so the game thread takes it in at the start of its next frame (or just before
// the launch). Only the global reference, good on any thread, is made here
JNIEXPORT void JNICALL Java_org_abchatch_app_HostActivity_nativeSetActivity(JNIEnv* env,
                                                                            jobject activity) {
    jobject handedOver = activity ? env->NewGlobalRef(activity) : nullptr;
    engine::Director::getInstance()->getMainThreadQueue().post([handedOver] {
        JNIEnv* gameEnv = engine::JniHelper::getEnv();
        if (!gameEnv) return;
        engine::JniHelper::setClassLoaderFrom(gameEnv, handedOver);
        if (handedOver) gameEnv->DeleteGlobalRef(handedOver);
    });
}

}  // extern "C"

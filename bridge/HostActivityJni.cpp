#include "bridge/HostActivityJni.h"

#include "engine/jni/JniHelper.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_abchatch_app_HostActivity_BannerAdLoaded(JNIEnv* env, jclass,
                                                                         jstring text) {
    // Read and released at once; nothing in the game depends on the text
    engine::JniHelper::jstring2string(env, text);
    if (text) env->DeleteLocalRef(text);
}

JNIEXPORT void JNICALL Java_org_abchatch_app_HostActivity_nativeSetActivity(JNIEnv* env,
                                                                            jobject activity) {
    engine::JniHelper::setClassLoaderFrom(env, activity);
}

}  // extern "C"

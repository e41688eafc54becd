#pragma once

#include <jni.h>

// The native methods of the host's org.abchatch.app.HostActivity, the base class of AppActivity
extern "C" {
// The host reports a loaded banner; the game takes the call and changes nothing
JNIEXPORT void JNICALL Java_org_abchatch_app_HostActivity_BannerAdLoaded(JNIEnv* env, jclass caller,
                                                                         jstring text);
// The activity hands itself over at start, on any thread; the game thread takes it in before the
// launch or at its next frame: host classes load through its class loader from then on, and
// analytics is created with it
JNIEXPORT void JNICALL Java_org_abchatch_app_HostActivity_nativeSetActivity(JNIEnv* env,
                                                                            jobject activity);
}

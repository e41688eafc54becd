#include <jni.h>

#include "engine/base/Log.h"
#include "engine/jni/AppInitEntry.h"
#include "engine/jni/JniHelper.h"

// The library-load hook: keeps the VM and runs the app-init entry point on the loading thread
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    if (abcAppInit) {
        abcAppInit(engine::JniHelper::getEnv());
    } else {
        engine::log("JNI_OnLoad: this build has no app-init entry point");
    }
    return JNI_VERSION_1_6;
}

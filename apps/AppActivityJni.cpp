// The desktop app's native side: the Java host loads the library (its load hook creates the
// application) and hands its main thread to the game through this one method
#include <jni.h>

#include <string>
#include <vector>

#include "apps/GameRunner.h"
#include "engine/jni/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL Java_org_abchatch_app_AppActivity_runGame(JNIEnv* env, jclass,
                                                                            jobjectArray args) {
    std::vector<std::string> arguments;
    const jsize count = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        arguments.push_back(engine::JniHelper::jstring2string(env, text));
        if (text) env->DeleteLocalRef(text);
    }
#ifdef ABC_LIBRARY_PLAY_DRIVERS
    const PlayDrivers drivers = playDrivers();
#else
    const PlayDrivers drivers;
#endif
    return runGameFromArguments(arguments, "scripts/play.sh", drivers);
}

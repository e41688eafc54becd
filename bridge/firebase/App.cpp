/*
 * Hands out one heap-allocated App through a function-local static, whose initialization C++ runs
 * once even if threads race.
 */
#include "bridge/firebase/App.h"

#include "engine/base/Log.h"

namespace firebase {

App* App::Create(JNIEnv*, jobject) {
    static App* app = [] {
        engine::log("analytics: app created");
        return new App;
    }();
    return app;
}

}  // namespace firebase

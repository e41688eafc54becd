#pragma once

#include <jni.h>

namespace firebase {

// The analytics SDK's app object. This stand-in keeps nothing from the environment or the
// activity, so both may be null (the simulator has neither)
class App {
public:
    // The one app of the process, made on the first call and never destroyed
    static App* Create(JNIEnv* env, jobject activity);

private:
    App() = default;
};

}  // namespace firebase

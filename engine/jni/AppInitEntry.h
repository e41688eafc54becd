#pragma once

#include <jni.h>

// The native app-init entry point. The application shell defines it; the library-load hook
// runs it, if this build has one, with the environment of the thread loading the library
extern "C" void abcAppInit(JNIEnv* env) __attribute__((weak));

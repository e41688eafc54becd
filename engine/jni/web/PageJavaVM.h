#pragma once

#include <jni.h>

namespace engine {

// The JVM of a web page: the host is the page's script (window.abcHost), and the JNI calls the
// engine makes reach it as they reach the Java host. Host classes and their static methods are
// whatever the script declares; a static call goes to abcHost.call(class, method, descriptor,
// arguments) and its String answer comes back as a host string. A script that throws leaves an
// exception pending, as a Java method would. Only what JniHelper uses is implemented; the page
// runs on one thread, so every thread shares the one environment
JavaVM* pageJavaVM();
JNIEnv* pageJniEnv();

}  // namespace engine

// For the page's script, calling the game's native methods as the JVM would: the environment to
// pass and a new host string from UTF-8 (released by the native method that receives it)
extern "C" JNIEnv* abcPageJniEnv();
extern "C" jstring abcPageNewString(const char* utf8);

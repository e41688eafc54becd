#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bridge/HostActivityJni.h"
#include "bridge/PromoDeckRewardedAdmobJni.h"
#include "engine/jni/JniHelper.h"

namespace bridgetest {

// The process's one JVM, made through the invocation API on first use. JNI cannot make a
// second one after the first is gone, so it lives until the process ends. The game's natives
// are registered with the host classes that declare them, as loading the game's library would
// bind them, and the VM is handed to the engine as the library-load hook does. The VM checks
// every JNI call (-Xcheck:jni); its warnings are kept for the tests to fail on
class EmbeddedJvm {
public:
    static constexpr const char* kJniWarning = "WARNING in native method";

    // What the VM printed since the last take
    static std::string takeOutput() {
        std::lock_guard lock(outputMutex());
        return std::exchange(output(), {});
    }

    static JNIEnv* start(const std::string& classPath,
                         const std::vector<std::string>& properties = {}) {
        static JavaVM* vm = create(classPath, properties);
        JNIEnv* env = nullptr;
        if (vm) vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        return env;
    }

private:
    static JavaVM* create(const std::string& classPath,
                          const std::vector<std::string>& properties) {
        std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xcheck:jni"};
        texts.insert(texts.end(), properties.begin(), properties.end());
        std::vector<JavaVMOption> options;
        options.reserve(texts.size() + 1);
        for (std::string& text : texts) options.push_back({text.data(), nullptr});
        options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepOutput)});
        JavaVMInitArgs args{JNI_VERSION_1_6, jint(options.size()), options.data(), JNI_FALSE};
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            ADD_FAILURE() << "could not create a JVM";
            return nullptr;
        }
        registerGameNatives(env);
        engine::JniHelper::setJavaVM(vm);
        return vm;
    }

    static std::string& output() {
        static std::string text;
        return text;
    }
    static std::mutex& outputMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static jint JNICALL keepOutput(FILE* stream, const char* format, va_list args) {
        va_list copy;
        va_copy(copy, args);
        char buffer[4096];
        int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
        va_end(copy);
        std::fputs(buffer, stream);
        std::lock_guard lock(outputMutex());
        output() += buffer;
        return n;
    }

    static void registerNatives(JNIEnv* env, const char* className,
                                const std::vector<JNINativeMethod>& methods) {
        jclass type = env->FindClass(className);
        ASSERT_NE(type, nullptr) << className;
        // Fails when the host class does not declare a native of that name and descriptor
        EXPECT_EQ(env->RegisterNatives(type, methods.data(), jint(methods.size())), JNI_OK)
            << className;
        if (env->ExceptionCheck()) env->ExceptionDescribe();
        env->ExceptionClear();
        env->DeleteLocalRef(type);
    }

    template <typename Function>
    static JNINativeMethod native(const char* name, const char* descriptor, Function* function) {
        return {const_cast<char*>(name), const_cast<char*>(descriptor),
                reinterpret_cast<void*>(function)};
    }

    static void registerGameNatives(JNIEnv* env) {
        registerNatives(
            env, "org/abchatch/promodeck/PromoDeckRewardedAdmob",
            {native("PromoDeckOnRewardADLoaded", "()V",
                    &Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardADLoaded),
             native(
                 "PromoDeckOnRewardAdFailedToLoad", "()V",
                 &Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardAdFailedToLoad),
             native(
                 "PromoDeckOnUserEarnedReward", "()V",
                 &Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnUserEarnedReward)});
        registerNatives(env, "org/abchatch/app/HostActivity",
                        {native("BannerAdLoaded", "(Ljava/lang/String;)V",
                                &Java_org_abchatch_app_HostActivity_BannerAdLoaded),
                         native("nativeSetActivity", "()V",
                                &Java_org_abchatch_app_HostActivity_nativeSetActivity)});
    }
};

}  // namespace bridgetest

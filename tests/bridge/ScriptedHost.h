/*
 * Wraps static Java methods in C++ calls, so that a test can script answers or failures, run the
 * code under test and then take the list of calls the host saw. Each wrapper finds its method by
 * name and descriptor, calls it, and turns a Java exception into a test failure. It keeps a JNIEnv
 * and a local class reference, both valid only on the thread they came from, so an instance must
 * stay on the thread that made it.
 */
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/jni/JniHelper.h"

namespace bridgetest {

// The test side of org.abchatch.testhost.HostScript: scripts the host's answers and reads back
// the calls it received. Starts from a clean script
class ScriptedHost {
public:
    explicit ScriptedHost(JNIEnv* env) : env_(env) {
        // Without an environment nothing is looked up and type_ stays null, which lets the
        // destructor run; the other methods need a real environment.
        if (!env_) return;
        type_ = env_->FindClass("org/abchatch/testhost/HostScript");
        call("reset", "()V");
    }
    ~ScriptedHost() {
        if (type_) env_->DeleteLocalRef(type_);
    }
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // nullopt scripts a null string
    void answer(const char* method, const std::optional<std::string>& text) {
        jstring name = newString(method);
        jstring value = text ? newString(*text) : nullptr;
        call("answer", "(Ljava/lang/String;Ljava/lang/String;)V", name, value);
        // The value is null when a null answer is scripted; deleteRefs skips it.
        deleteRefs({name, value});
    }

    void fail(const char* method) {
        jstring name = newString(method);
        call("fail", "(Ljava/lang/String;)V", name);
        deleteRefs({name});
    }

    void failAll() { call("failAll", "()V"); }

    void answerAfter(long millis) {
        jmethodID method = env_->GetStaticMethodID(type_, "answerAfter", "(J)V");
        // The argument goes through C varargs, where "J" is read as 64 bits. A plain long may be
        // only 32 bits wide, hence the cast.
        env_->CallStaticVoidMethod(type_, method, jlong(millis));
        expectNoException("answerAfter");
    }

    std::vector<std::string> takeCalls() {
        auto array = static_cast<jobjectArray>(callObject("takeCalls", "()[Ljava/lang/String;"));
        std::vector<std::string> calls;
        // A null array reads as no calls.
        if (!array) return calls;
        for (jsize i = 0; i < env_->GetArrayLength(array); ++i) {
            auto item = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            calls.push_back(engine::JniHelper::jstring2string(env_, item));
            // Released inside the loop, so a long list does not pile up local references.
            env_->DeleteLocalRef(item);
        }
        env_->DeleteLocalRef(array);
        return calls;
    }

    void rewardCallbacksFromJavaThread() { call("rewardCallbacksFromJavaThread", "()V"); }

    int liveThreadsNamed(const char* name) {
        jstring text = newString(name);
        jmethodID method =
            env_->GetStaticMethodID(type_, "liveThreadsNamed", "(Ljava/lang/String;)I");
        int count = env_->CallStaticIntMethod(type_, method, text);
        expectNoException("liveThreadsNamed");
        deleteRefs({text});
        return count;
    }

    // A local reference to an AppActivity from that jar, seen through a class loader of its own
    jobject activityFrom(const std::string& jarPath) {
        jstring path = newString(jarPath);
        jobject activity =
            callObject("activityFrom", "(Ljava/lang/String;)Ljava/lang/Object;", path);
        deleteRefs({path});
        return activity;
    }

    // "U+0041 U+1F600" for what the host sees in that string
    std::string codePoints(jstring text) {
        auto result = static_cast<jstring>(
            callObject("codePoints", "(Ljava/lang/String;)Ljava/lang/String;", text));
        std::string out = engine::JniHelper::jstring2string(env_, result);
        // Only the result is released here; the text still belongs to the caller.
        deleteRefs({result});
        return out;
    }

    // A host string made of exactly these UTF-16 units, given as "U+D83D U+DE00"
    jstring fromUnits(const char* units) {
        jstring text = newString(units);
        // The units travel as plain ASCII and the host puts the string together, so "U+D83D
        // U+DE00" gives the two halves of U+1F600. The caller owns the returned local reference.
        auto result = static_cast<jstring>(
            callObject("fromUnits", "(Ljava/lang/String;)Ljava/lang/String;", text));
        deleteRefs({text});
        return result;
    }

private:
    // ASCII only, so the helper does not depend on the conversion under test
    jstring newString(const std::string& text) { return env_->NewStringUTF(text.c_str()); }

    void deleteRefs(std::initializer_list<jobject> refs) {
        for (jobject ref : refs) {
            if (ref) env_->DeleteLocalRef(ref);
        }
    }

    // The exception is cleared because few JNI calls are allowed while one is pending, and because
    // the fixture's TearDown would otherwise report it a second time.
    void expectNoException(const char* what) {
        if (!env_->ExceptionCheck()) return;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        ADD_FAILURE() << "HostScript." << what << " threw";
    }

    // The arguments pass through varargs unchecked, so their JNI types must match the descriptor:
    // a jstring for Ljava/lang/String;, a jlong for J.
    template <typename... Args>
    void call(const char* name, const char* descriptor, Args... args) {
        jmethodID method = env_->GetStaticMethodID(type_, name, descriptor);
        env_->CallStaticVoidMethod(type_, method, args...);
        expectNoException(name);
    }

    // The result is a local reference that the caller must delete, or null if the Java method
    // returned null.
    template <typename... Args>
    jobject callObject(const char* name, const char* descriptor, Args... args) {
        jmethodID method = env_->GetStaticMethodID(type_, name, descriptor);
        jobject result = env_->CallStaticObjectMethod(type_, method, args...);
        expectNoException(name);
        return result;
    }

    JNIEnv* env_;
    jclass type_ = nullptr;
};

}  // namespace bridgetest

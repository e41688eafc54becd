#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// A host static method found by name and descriptor, with the environment of the calling thread.
// classID is a local reference that the finder releases
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The engine's side of JNI: the VM kept from the library-load hook, per-thread environments,
// host classes through the app's class loader, static calls and UTF-8 strings. Without a VM
// (the simulator) every lookup fails quietly, so each call behaves as a missing host method
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment; a thread that is not attached is attached here and
    // detached again when it ends. Null without a VM
    static JNIEnv* getEnv();

    // Keeps the host activity and loads host classes through its class loader from now on; a
    // null activity goes back to the system class loader. Called once at start, before the
    // game thread makes host calls
    static void setClassLoaderFrom(JNIEnv* env, jobject activity);
    // A global reference, or null before the host handed one over
    static jobject getActivity();

    // className in the slash form, "org/abchatch/app/AppActivity". A local reference, or null
    // with nothing pending when the class cannot be loaded
    static jclass findClass(JNIEnv* env, const char* className);
    // False with nothing pending when there is no VM, no such class or no such static method
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* descriptor);
    static void releaseMethodInfo(JniMethodInfo& info);

    // A null reference gives the empty text
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local reference
    static jstring newString(JNIEnv* env, std::string_view utf8);

    // Logs and clears an exception a host method left pending; true if there was one
    static bool clearException(JNIEnv* env, const char* className, const char* methodName);

    // Calls a static void method; int arguments go as jint, texts as new host strings that are
    // released after the call. Nothing happens when the method is missing
    template <typename... Args>
    static void callStaticVoidMethod(const char* className, const char* methodName,
                                     const char* descriptor, const Args&... args) {
        JniMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, descriptor)) return;
        LocalRefs refs(info.env);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, refs.toJava(args)...);
        clearException(info.env, className, methodName);
        releaseMethodInfo(info);
    }

    // As callStaticVoidMethod for a method returning a String; a missing method, a null result
    // or an exception give the empty text
    template <typename... Args>
    static std::string callStaticStringMethod(const char* className, const char* methodName,
                                              const char* descriptor, const Args&... args) {
        JniMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, descriptor)) return {};
        LocalRefs refs(info.env);
        auto result = static_cast<jstring>(
            info.env->CallStaticObjectMethod(info.classID, info.methodID, refs.toJava(args)...));
        std::string text;
        if (!clearException(info.env, className, methodName)) {
            text = jstring2string(info.env, result);
        }
        if (result) info.env->DeleteLocalRef(result);
        releaseMethodInfo(info);
        return text;
    }

private:
    // Arguments converted for one call, with the host strings made for it
    class LocalRefs {
    public:
        explicit LocalRefs(JNIEnv* env) : env_(env) {}
        ~LocalRefs() {
            for (jobject ref : refs_) env_->DeleteLocalRef(ref);
        }
        LocalRefs(const LocalRefs&) = delete;
        LocalRefs& operator=(const LocalRefs&) = delete;

        template <typename T>
        requires std::is_integral_v<T> jint toJava(T value) { return static_cast<jint>(value); }
        jstring toJava(std::string_view text) {
            jstring ref = newString(env_, text);
            refs_.push_back(ref);
            return ref;
        }

    private:
        JNIEnv* env_;
        std::vector<jobject> refs_;
    };
};

}  // namespace engine

/*
 * Wraps the JNI calls through which the engine reaches host code. A static call starts in
 * getStaticMethodInfo, which takes the thread's environment from getEnv, loads the class through
 * findClass and hands both to the caller with the method id; releaseMethodInfo gives the class
 * reference back. The VM pointer is atomic, but the activity and class loader are plain globals,
 * so setClassLoaderFrom has to finish before other threads look up classes. Text crosses the
 * border as UTF-16 and is converted on this side.
 */
#include "engine/jni/JniHelper.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/jni/UtfConversion.h"

namespace engine {

namespace {

std::atomic<JavaVM*> javaVM{nullptr};
// Global references, set at start on the main thread
jobject hostActivity = nullptr;
jobject hostClassLoader = nullptr;

// Name shown by the host for threads the engine attached
char attachedThreadName[] = "abc-native";

// Detaches a thread that getEnv attached, when the thread ends
class AttachedThread {
public:
    explicit AttachedThread(JavaVM* vm) : vm_(vm) {}
    ~AttachedThread() { vm_->DetachCurrentThread(); }
    AttachedThread(const AttachedThread&) = delete;
    AttachedThread& operator=(const AttachedThread&) = delete;

private:
    JavaVM* vm_;
};

// Leaves the reference null, so a repeated setClassLoaderFrom cannot delete the same one twice.
void deleteGlobal(JNIEnv* env, jobject& ref) {
    if (ref) env->DeleteGlobalRef(ref);
    ref = nullptr;
}

// Runs host code, so the caller clears the pending exception first and passes it in as a
// reference.
std::string describeThrowable(JNIEnv* env, jthrowable error) {
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
    std::string out = "an exception that cannot describe itself";
    // Stays the answer when toString itself throws; that second exception is cleared, so
    // describing an error never leaves a new one pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else {
        out = JniHelper::jstring2string(env, text);
    }
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(throwable);
    return out;
}

bool isInstanceOf(JNIEnv* env, jthrowable error, const char* className) {
    jclass type = env->FindClass(className);
    bool result = type && env->IsInstanceOf(error, type);
    if (type) env->DeleteLocalRef(type);
    return result;
}

// A lookup that finds nothing is the normal answer of a host without that class or method; any
// other failure (a static initialiser that throws, say) is worth a line. methodName is null
// when the class itself was looked up
void clearLookupFailure(JNIEnv* env, const char* className, const char* methodName) {
    jthrowable error = env->ExceptionOccurred();
    if (!error) return;
    // Cleared before the checks below, because JNI forbids FindClass and method calls while an
    // exception is pending. The local reference keeps the error alive for them.
    env->ExceptionClear();
    if (!isInstanceOf(env, error, "java/lang/ClassNotFoundException") &&
        !isInstanceOf(env, error, "java/lang/NoSuchMethodError")) {
        log("JNI: looking up %s%s%s failed: %s", className, methodName ? "." : "",
            methodName ? methodName : "", describeThrowable(env, error).c_str());
    }
    env->DeleteLocalRef(error);
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return javaVM.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Attaching helps only a detached thread; any other status, such as an unsupported version,
    // ends here.
    if (status != JNI_EDETACHED) {
        log("JNI: GetEnv failed (%d)", int(status));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, attachedThreadName, nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        log("JNI: could not attach a thread");
        return nullptr;
    }
    // Reached only on a thread attached just above, as a thread the host attached returns at
    // JNI_OK. So the engine detaches its own threads and no others, and later calls on this thread
    // also return early.
    thread_local AttachedThread attached(vm);
    return env;
}

void JniHelper::setClassLoaderFrom(JNIEnv* env, jobject activity) {
    if (!env) return;
    // The old references go first, so a second call replaces them and a null activity leaves both
    // null, which sends findClass to the system loader.
    deleteGlobal(env, hostActivity);
    deleteGlobal(env, hostClassLoader);
    if (!activity) return;
    // The parameter is a local reference that ends with the native call, so a global one is needed
    // to keep the activity.
    hostActivity = env->NewGlobalRef(activity);

    jclass activityClass = env->GetObjectClass(activity);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getClassLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(activityClass, getClassLoader);
    clearException(env, "java/lang/Class", "getClassLoader");
    // A class of the boot loader reports null: the system loader stays in charge then
    if (loader) {
        hostClassLoader = env->NewGlobalRef(loader);
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(activityClass);
}

jobject JniHelper::getActivity() {
    return hostActivity;
}

// Asks a loader object instead of calling FindClass for the class itself: on a thread attached
// from native code FindClass uses the system loader, which does not know the app's classes.
// ClassLoader is a platform class, so FindClass finds it on any thread.
jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    if (!env) return nullptr;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    // A local copy, so that both ways of getting a loader end in a reference that is deleted alike
    // below.
    jobject loader = hostClassLoader ? env->NewLocalRef(hostClassLoader) : nullptr;
    if (!loader) {
        jmethodID getSystem = env->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                     "()Ljava/lang/ClassLoader;");
        loader = env->CallStaticObjectMethod(loaderClass, getSystem);
        clearException(env, "java/lang/ClassLoader", "getSystemClassLoader");
    }
    jclass found = nullptr;
    if (loader) {
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        std::string binaryName = className;
        // loadClass wants the dotted form, so java/lang/String would become java.lang.String.
        std::replace(binaryName.begin(), binaryName.end(), '/', '.');
        jstring name = newString(env, binaryName);
        found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
        // DeleteLocalRef is one of the few calls JNI allows with an exception pending, so this
        // clean-up can come before the failure is cleared.
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(loader);
    }
    clearLookupFailure(env, className, nullptr);
    env->DeleteLocalRef(loaderClass);
    return found;
}

// Writes to info only on success, so after false the caller has nothing to release.
bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* descriptor) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass found = findClass(env, className);
    if (!found) return false;
    jmethodID method = env->GetStaticMethodID(found, methodName, descriptor);
    if (!method) {
        clearLookupFailure(env, className, methodName);
        env->DeleteLocalRef(found);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
}

// Has to run on the thread that did the lookup, since a local reference belongs to one thread.
// Resetting info makes a second release do nothing.
void JniHelper::releaseMethodInfo(JniMethodInfo& info) {
    if (info.env && info.classID) info.env->DeleteLocalRef(info.classID);
    info = {};
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // Copies the UTF-16 units into our own buffer, so nothing has to be released.
    // GetStringUTFChars would give the JVM's modified UTF-8 instead.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    // The length is passed explicitly, so a U+0000 inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

bool JniHelper::clearException(JNIEnv* env, const char* className, const char* methodName) {
    if (!env) return false;
    jthrowable error = env->ExceptionOccurred();
    if (!error) return false;
    // toString is a host call, so the exception has to be cleared before it is described for the
    // log.
    env->ExceptionClear();
    log("JNI: %s.%s threw %s", className, methodName, describeThrowable(env, error).c_str());
    env->DeleteLocalRef(error);
    return true;
}

}  // namespace engine

/*
 * Plays the part of a Java VM inside a web page: it fills JNI function tables with functions that
 * keep references as heap copies of a small value and forward static calls to the script object
 * globalThis.abcHost. callHost packs the C varargs into a JSON array, hands it to the script and
 * turns the JSON answer into a new reference or a pending exception. The pending exception and the
 * method table are plain globals behind a single environment. JNI functions that makeFunctions
 * does not set stay null, so a new kind of JNI call needs its entry there first.
 */
#include "engine/jni/web/PageJavaVM.h"

#include <emscripten.h>

#include <cstdarg>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/jni/UtfConversion.h"

namespace engine {

namespace {

// What a reference points to: a class (by its slash name), a text, the class loader or a thrown
// error. References are copies, so each is deleted on its own
struct PageObject {
    enum class Kind { Class, String, ClassLoader, Throwable };
    Kind kind;
    // The class name, or the throwable's class name
    std::string name;
    // A String's text, or the throwable's message
    std::u16string text;
};

// A method the environment has handed out; each is made once and kept for the life of the page
struct PageMethod {
    std::string className;
    std::string name;
    std::string descriptor;
};

constexpr const char* kClassLoader = "java/lang/ClassLoader";
// JniHelper takes this name and the next as the ordinary answer for something the host lacks and
// logs nothing for them, so lookups have to raise exactly these.
constexpr const char* kClassNotFound = "java/lang/ClassNotFoundException";
constexpr const char* kNoSuchMethod = "java/lang/NoSuchMethodError";
constexpr const char* kHostError = "java/lang/RuntimeException";

// The classes the engine itself names; every other class is the host script's
bool isRuntimeClass(const std::string& name) {
    // These are answered without asking the script, so JniHelper can still find ClassLoader or
    // Throwable when the page has no abcHost.
    return name == kClassLoader || name == "java/lang/Class" || name == "java/lang/Throwable" ||
           name == kClassNotFound || name == kNoSuchMethod || name == kHostError;
}

PageObject* object(jobject ref) {
    return reinterpret_cast<PageObject*>(ref);
}

// The reference is the address of the new copy, and it lives until deleteReference frees it.
jobject newRef(PageObject value) {
    return reinterpret_cast<jobject>(new PageObject(std::move(value)));
}

// At most one exception is pending, and raise replaces an earlier one. exceptionOccurred hands out
// a copy, so a caller can clear this and still read its own reference.
std::unique_ptr<PageObject> pending;
// The address of a value serves as its jmethodID. Map nodes do not move when others are added, so
// ids stay valid; a container that relocates its elements would break them.
std::map<std::string, PageMethod> methods;

void raise(const char* className, const std::string& message) {
    pending.reset(new PageObject{PageObject::Kind::Throwable, className, utf8ToUtf16(message)});
}

// A null reference reads as the empty text.
std::string utf8(const PageObject* text) {
    return text ? utf16ToUtf8(text->text) : std::string();
}

std::string dotted(std::string name) {
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}

// clang-format off
EM_JS(int, pageHostHas, (const char* className, const char* method, const char* descriptor), {
    const host = globalThis.abcHost;
    if (!host) return 0;
    return host.has(UTF8ToString(className), method ? UTF8ToString(method) : null,
                    descriptor ? UTF8ToString(descriptor) : null) ? 1 : 0;
});

// The answer as JSON: {"result": text or null} or {"thrown": message}; freed by the caller
EM_JS(char*, pageHostCall, (const char* className, const char* method, const char* descriptor,
                            const char* arguments), {
    let answer;
    try {
        // Inside the try, so a missing abcHost, arguments that do not parse and an error in the
        // script all come back as thrown.
        const result = globalThis.abcHost.call(UTF8ToString(className), UTF8ToString(method),
                                               UTF8ToString(descriptor),
                                               JSON.parse(UTF8ToString(arguments)));
        // The answer crosses as text whatever its type: the number 5 becomes "5". undefined, which
        // a function without a return value gives, becomes null.
        answer = {result: result === undefined || result === null ? null : String(result)};
    } catch (error) {
        // A script can throw any value, so one without a message is turned into text itself.
        answer = {thrown: String(error && error.message ? error.message : error)};
    }
    const text = JSON.stringify(answer);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

bool hostHasClass(const std::string& name) {
    return pageHostHas(name.c_str(), nullptr, nullptr);
}

// The arguments of a call, read from the C varargs by the descriptor; false for a kind of
// argument the page's host cannot take
bool readArguments(const std::string& descriptor, va_list args, nlohmann::json& out) {
    // Varargs carry no types, so the descriptor alone says what to read, in order. For
    // (ILjava/lang/String;)V the loop reads a jint, then a reference, and stops at the closing
    // bracket; 3 and "a" give [3,"a"].
    out = nlohmann::json::array();
    size_t i = descriptor.find('(');
    if (i == std::string::npos) return false;
    for (++i; i < descriptor.size() && descriptor[i] != ')'; ++i) {
        switch (descriptor[i]) {
            case 'Z':
            case 'B':
            case 'C':
            case 'S':
            case 'I':
                // C widens the smaller integer kinds to int when they pass through varargs, so all
                // five are read as jint.
                out.push_back(va_arg(args, jint));
                break;
            case 'J':
                out.push_back(va_arg(args, jlong));
                break;
            case 'F':
            case 'D':
                // A float arrives widened to double, so F and D are read alike.
                out.push_back(va_arg(args, jdouble));
                break;
            case 'L': {
                size_t end = descriptor.find(';', i);
                if (end == std::string::npos) return false;
                bool isString = descriptor.compare(i, end + 1 - i, "Ljava/lang/String;") == 0;
                // Left on the semicolon, so the loop's own step lands on the next argument.
                i = end;
                PageObject* text = object(va_arg(args, jobject));
                if (!isString) return false;
                if (text) {
                    out.push_back(utf8(text));
                } else {
                    out.push_back(nullptr);
                }
                break;
            }
            default:
                // Arrays end up here too, since their descriptor starts with a square bracket.
                return false;
        }
    }
    return true;
}

// A static call into the host script: a String answer as a new reference, null for void or a
// null answer; a script that throws leaves a RuntimeException pending
jobject callHost(const PageMethod& method, va_list args) {
    nlohmann::json arguments;
    if (!readArguments(method.descriptor, args, arguments)) {
        raise(kHostError, "the page cannot pass the arguments of " + method.descriptor);
        return nullptr;
    }
    // dump throws on invalid UTF-8, but the texts come from utf16ToUtf8, which replaces lone
    // surrogates, so they are valid.
    std::string argumentText = arguments.dump();
    char* raw = pageHostCall(method.className.c_str(), method.name.c_str(),
                             method.descriptor.c_str(), argumentText.c_str());
    nlohmann::json answer = nlohmann::json::parse(raw, nullptr, false);
    // The answer was allocated with _malloc in pageHostCall; the parsed JSON holds its own copy of
    // the text.
    std::free(raw);
    if (answer.contains("thrown")) {
        raise(kHostError, answer["thrown"].is_string() ? answer["thrown"].get<std::string>() : "");
        return nullptr;
    }
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the function.
    const nlohmann::json& result = answer.contains("result") ? answer["result"] : nlohmann::json();
    if (!result.is_string()) return nullptr;
    return newRef({PageObject::Kind::String, {}, utf8ToUtf16(result.get<std::string>())});
}

// The key joins all three parts: a/B, run and ()V give a/B.run()V, so overloads stay apart.
// try_emplace keeps an existing entry, and asking again returns the same id.
jmethodID methodId(const std::string& className, const char* name, const char* descriptor) {
    std::string key = className + "." + name + descriptor;
    auto found = methods.try_emplace(key, PageMethod{className, name, descriptor}).first;
    return reinterpret_cast<jmethodID>(&found->second);
}

const PageMethod& method(jmethodID id) {
    return *reinterpret_cast<const PageMethod*>(id);
}

// The environment's functions, each as JNI names it

jclass JNICALL findClass(JNIEnv*, const char* name) {
    if (!isRuntimeClass(name) && !hostHasClass(name)) {
        raise("java/lang/NoClassDefFoundError", name);
        return nullptr;
    }
    return static_cast<jclass>(newRef({PageObject::Kind::Class, name, {}}));
}

// Hands out an id without checking that the method exists; an instance method the page does not
// know raises NoSuchMethodError only when callObjectMethodV is asked to run it.
jmethodID JNICALL getMethodID(JNIEnv*, jclass type, const char* name, const char* descriptor) {
    return methodId(object(type)->name, name, descriptor);
}

jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass type, const char* name,
                                    const char* descriptor) {
    const std::string& className = object(type)->name;
    // Methods of runtime classes pass unchecked, which lets getSystemClassLoader get an id without
    // the script.
    if (!isRuntimeClass(className) && !pageHostHas(className.c_str(), name, descriptor)) {
        raise(kNoSuchMethod, className + "." + name + descriptor);
        return nullptr;
    }
    return methodId(className, name, descriptor);
}

// Chooses by the method's name, not by its class or descriptor. The three names handled are the
// instance methods JniHelper calls, so a further one needs its own branch here.
jobject JNICALL callObjectMethodV(JNIEnv*, jobject target, jmethodID id, va_list args) {
    const PageMethod& called = method(id);
    PageObject* self = object(target);
    if (called.name == "loadClass") {
        std::string name = utf8(object(va_arg(args, jobject)));
        // Callers pass the dotted form, while the script and the class references use slashes. The
        // exception keeps the name as it was given.
        std::string slashed = name;
        for (char& c : slashed) {
            if (c == '.') c = '/';
        }
        if (!hostHasClass(slashed)) {
            raise(kClassNotFound, name);
            return nullptr;
        }
        return newRef({PageObject::Kind::Class, slashed, {}});
    }
    if (called.name == "toString" && self->kind == PageObject::Kind::Throwable) {
        // A java/lang/RuntimeException with the message "no" reads java.lang.RuntimeException: no.
        // An empty message leaves out the colon as well.
        std::u16string text = utf8ToUtf16(dotted(self->name));
        if (!self->text.empty()) text += u": " + self->text;
        return newRef({PageObject::Kind::String, {}, text});
    }
    // Every class of the page comes from the one loader
    if (called.name == "getClassLoader") return newRef({PageObject::Kind::ClassLoader, {}, {}});
    raise(kNoSuchMethod, called.className + "." + called.name + called.descriptor);
    return nullptr;
}

jobject JNICALL callStaticObjectMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    const PageMethod& called = method(id);
    // The loader is made here, so any static method of ClassLoader that returns an object answers
    // with it and the script is not asked.
    if (called.className == kClassLoader) return newRef({PageObject::Kind::ClassLoader, {}, {}});
    return callHost(called, args);
}

void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    // A void call takes the same path as one with a result. If the script still answers with a
    // text, its reference is freed here, as the caller never sees it; deleting null does nothing.
    jobject result = callHost(method(id), args);
    delete object(result);
}

jclass JNICALL getObjectClass(JNIEnv*, jobject target) {
    // A throwable reports the class name it was raised with, which is what lets isInstanceOf tell
    // errors apart.
    PageObject* self = object(target);
    std::string name = self->kind == PageObject::Kind::Throwable ? self->name
                       : self->kind == PageObject::Kind::String  ? "java/lang/String"
                       : self->kind == PageObject::Kind::Class   ? "java/lang/Class"
                                                                 : kClassLoader;
    return static_cast<jclass>(newRef({PageObject::Kind::Class, name, {}}));
}

jboolean JNICALL isInstanceOf(JNIEnv* env, jobject target, jclass type) {
    jclass own = getObjectClass(env, target);
    // Only the exact name counts, with no inheritance: a RuntimeException is not an instance of
    // Throwable here. That is enough for JniHelper, which asks only about the two lookup errors.
    bool same = object(own)->name == object(type)->name;
    delete object(own);
    return same ? JNI_TRUE : JNI_FALSE;
}

jthrowable JNICALL exceptionOccurred(JNIEnv*) {
    return pending ? static_cast<jthrowable>(newRef(*pending)) : nullptr;
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return pending ? JNI_TRUE : JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv*) {
    pending.reset();
}

// Serves for local and global references alike. No frame frees local ones when a call returns, so
// each reference made here needs its own delete.
jobject JNICALL newReference(JNIEnv*, jobject target) {
    return target ? newRef(*object(target)) : nullptr;
}

void JNICALL deleteReference(JNIEnv*, jobject target) {
    delete object(target);
}

jstring JNICALL newString(JNIEnv*, const jchar* units, jsize length) {
    std::u16string text(reinterpret_cast<const char16_t*>(units), size_t(length));
    return static_cast<jstring>(newRef({PageObject::Kind::String, {}, std::move(text)}));
}

jsize JNICALL getStringLength(JNIEnv*, jstring text) {
    return jsize(object(text)->text.size());
}

void JNICALL getStringRegion(JNIEnv*, jstring text, jsize start, jsize length, jchar* out) {
    const std::u16string& units = object(text)->text;
    // Stops at the end of the text instead of raising an exception: from "abc", start 2 and length
    // 5 write one unit and leave the rest of out as it was.
    for (jsize i = 0; i < length && size_t(start + i) < units.size(); ++i) {
        out[i] = jchar(units[size_t(start + i)]);
    }
}

JNINativeInterface_ makeFunctions() {
    // Value-initialised, so each entry not set below is null.
    JNINativeInterface_ table{};
    table.FindClass = findClass;
    table.GetMethodID = getMethodID;
    table.GetStaticMethodID = getStaticMethodID;
    // The variadic C++ calls in jni.h pack their arguments into a va_list and go through the V
    // entries, so those are the ones to fill in.
    table.CallObjectMethodV = callObjectMethodV;
    table.CallStaticObjectMethodV = callStaticObjectMethodV;
    table.CallStaticVoidMethodV = callStaticVoidMethodV;
    table.GetObjectClass = getObjectClass;
    table.IsInstanceOf = isInstanceOf;
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionCheck = exceptionCheck;
    table.ExceptionClear = exceptionClear;
    table.NewGlobalRef = newReference;
    table.NewLocalRef = newReference;
    table.DeleteGlobalRef = deleteReference;
    table.DeleteLocalRef = deleteReference;
    table.NewString = newString;
    table.GetStringLength = getStringLength;
    table.GetStringRegion = getStringRegion;
    return table;
}

// Ignores the version asked for and reports every thread as attached, so JniHelper::getEnv returns
// at once and never attaches or detaches here.
jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = pageJniEnv();
    return JNI_OK;
}

jint JNICALL attachThread(JavaVM*, void** env, void*) {
    *env = pageJniEnv();
    return JNI_OK;
}

jint JNICALL detachThread(JavaVM*) {
    return JNI_OK;
}

}  // namespace

JNIEnv* pageJniEnv() {
    // Static because env holds only a pointer to the table, and callers keep the address of env;
    // both have to last as long as the page.
    static const JNINativeInterface_ functions = makeFunctions();
    static JNIEnv env{&functions};
    return &env;
}

JavaVM* pageJavaVM() {
    // Built once by the lambda on first use and kept for the same reason as the environment's
    // table.
    static const JNIInvokeInterface_ functions = [] {
        JNIInvokeInterface_ table{};
        table.GetEnv = getEnv;
        table.AttachCurrentThread = attachThread;
        table.DetachCurrentThread = detachThread;
        return table;
    }();
    static JavaVM vm{&functions};
    return &vm;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE JNIEnv* abcPageJniEnv() {
    return engine::pageJniEnv();
}

// Null counts as the empty text. The reference returned is a heap copy that lasts until it is
// passed to DeleteLocalRef.
extern "C" EMSCRIPTEN_KEEPALIVE jstring abcPageNewString(const char* utf8) {
    std::u16string units = engine::utf8ToUtf16(utf8 ? utf8 : "");
    return engine::pageJniEnv()->NewString(reinterpret_cast<const jchar*>(units.data()),
                                           jsize(units.size()));
}

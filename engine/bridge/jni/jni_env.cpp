/*
 * Keeps the virtual machine and the host application's class loader, and builds on them to give a
 * thread its environment, find classes and convert strings. Until attachVM has run, currentEnv
 * returns null. The state has no lock, so attachVM must finish before other threads use these
 * functions.
 */
#include "engine/bridge/jni/jni_env.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/bridge/utf16.h"

namespace engine {
namespace bridge {
namespace jni {

namespace {

struct VmState {
    JavaVM* vm = nullptr;
    jobject classLoader = nullptr;  // a global reference
    jmethodID loadClass = nullptr;
};

VmState& state() {
    static VmState* s = new VmState;
    return *s;
}

// Detaches, when the thread ends, a thread that this library attached.
struct ThreadAttachment {
    // Stays null on threads that were already attached when they came here, so those are not
    // detached.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// Most JNI functions must not be called while an exception is pending, so look-ups clear it before
// going on. True means there was one.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

void attachVM(JavaVM* vm, JNIEnv* env, const char* anchorClass) {
    VmState& s = state();
    s.vm = vm;
    if (s.classLoader) env->DeleteGlobalRef(s.classLoader);
    s.classLoader = nullptr;
    s.loadClass = nullptr;

    LocalRef<jclass> anchor(env, env->FindClass(anchorClass));
    if (clearPendingException(env) || !anchor) {
        log("jni: %s not found; host classes are looked up with FindClass", anchorClass);
        return;
    }
    // The class of a class object is java.lang.Class, which declares getClassLoader.
    LocalRef<jclass> classClass(env, env->GetObjectClass(anchor.get()));
    jmethodID getClassLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    LocalRef<jobject> loader(env,
                             getClassLoader ? env->CallObjectMethod(anchor.get(), getClassLoader) : nullptr);
    if (clearPendingException(env) || !loader) return;  // the boot loader: FindClass sees the same classes
    LocalRef<jclass> loaderClass(env, env->GetObjectClass(loader.get()));
    s.loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearPendingException(env) || !s.loadClass) return;
    // Set last, once loadClass is known, so a non-null loader means findClass can use both. The
    // global reference outlives this call and works on any thread, unlike the local `loader`.
    s.classLoader = env->NewGlobalRef(loader.get());
}

JavaVM* javaVM() {
    return state().vm;
}

JNIEnv* currentEnv() {
    JavaVM* vm = state().vm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("jni: the virtual machine refuses JNI 1.6 (%d)", static_cast<int>(status));
        return nullptr;
    }
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    status = vm->AttachCurrentThread(&env, nullptr);
#else
    status = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (status != JNI_OK) {
        log("jni: cannot attach this thread to the virtual machine (%d)", static_cast<int>(status));
        return nullptr;
    }
    // Recorded only after attaching here; the thread_local's destructor then detaches the thread
    // as it ends.
    attachment.vm = vm;
    return env;
}

jclass findClass(JNIEnv* env, const std::string& path) {
    const VmState& s = state();
    jclass found = nullptr;
    if (s.classLoader) {
        std::string binaryName = path;
        // loadClass takes dots where FindClass takes slashes: "com/a/B" becomes "com.a.B".
        std::replace(binaryName.begin(), binaryName.end(), '/', '.');
        LocalRef<jstring> name(env, newJavaString(env, binaryName));
        found = static_cast<jclass>(env->CallObjectMethod(s.classLoader, s.loadClass, name.get()));
    } else {
        found = env->FindClass(path.c_str());
    }
    if (clearPendingException(env)) return nullptr;
    return found;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    std::u16string utf16 = utf8ToUtf16(text);
    // The length is in UTF-16 units, so a character past U+FFFF counts as two, and a zero
    // character inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&utf16[0]));
    return utf16ToUtf8(utf16);
}

}  // namespace jni
}  // namespace bridge
}  // namespace engine

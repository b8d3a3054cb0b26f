#pragma once

#include <jni.h>

#include <string>

namespace engine {
namespace bridge {
namespace jni {

// The Java virtual machine the library runs in, kept when the library is loaded (JNI_OnLoad).
// `anchorClass` ("com/vantoro/...") is a class of the host application: its class loader is kept
// too, so that host classes are found from any thread (a thread attached from native code sees only
// the system classes through FindClass). Without it, or when it cannot be found, look-ups use
// FindClass.
void attachVM(JavaVM* vm, JNIEnv* env, const char* anchorClass);
JavaVM* javaVM();

// The calling thread's environment; a thread not yet known to the VM is attached (and detached
// again when it ends). Null without a VM or when attaching fails (logged).
JNIEnv* currentEnv();

// A local reference to the class at `path` ("com/vantoro/Merrivale/Merrivale"), or null, with the
// exception of a missing class cleared.
jclass findClass(JNIEnv* env, const std::string& path);

// A new Java string (a local reference) holding the UTF-8 `text`.
jstring newJavaString(JNIEnv* env, const std::string& text);
// The Java string as UTF-8; empty for null.
std::string toUtf8(JNIEnv* env, jstring text);

// Deletes a local reference when it goes out of scope: threads attached from native code never
// return to Java, so their local references would otherwise pile up.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(other.ref_) { other.ref_ = nullptr; }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

}  // namespace jni
}  // namespace bridge
}  // namespace engine

/*
 * Finds and calls static Java methods through JNI. callStatic first checks the arguments against
 * the signature text, then resolves environment, class and method, converts the arguments, calls,
 * and clears any exception the method threw. Class and method are looked up afresh each time, so
 * the backend keeps no state between calls.
 */
#include "engine/bridge/jni/jni_host_backend.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/bridge/jni/jni_env.h"

namespace engine {
namespace bridge {
namespace jni {

namespace {

// The one object type accepted as a parameter; a signature with another class or an array is
// refused.
constexpr const char* kJavaString = "Ljava/lang/String;";

// The static method, or null with the NoSuchMethodError cleared.
jmethodID staticMethod(JNIEnv* env, jclass cls, const std::string& name, const std::string& signature) {
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return method;
}

// Whether the argument fits the parameter that starts at `pos` in the signature; moves past it.
bool fitsParameter(const std::string& signature, size_t& pos, const HostArg& arg) {
    switch (signature[pos]) {
        case 'I':
            ++pos;
            return std::holds_alternative<int>(arg);
        case 'Z':
            ++pos;
            return std::holds_alternative<bool>(arg);
        case 'L':
            if (signature.compare(pos, std::char_traits<char>::length(kJavaString), kJavaString) != 0)
                return false;
            // Past all 18 characters of the type, where 'I' and 'Z' take one.
            pos += std::char_traits<char>::length(kJavaString);
            return std::holds_alternative<std::string>(arg);
        default:
            return false;
    }
}

// The return type ('V' or 'Z') when the arguments fit the signature "(...)R"; 0 otherwise.
char checkedReturnType(const std::string& signature, const HostArgs& args) {
    if (signature.empty() || signature[0] != '(') return 0;
    // For "(Ljava/lang/String;I)Z" with a text and an int, `pos` goes from 1 to 19 to 20, the ')'.
    // The size is 22, which is 20 + 2, so the result is 'Z'.
    size_t pos = 1;
    for (const HostArg& arg : args)
        if (pos >= signature.size() || !fitsParameter(signature, pos, arg)) return 0;
    // Just ')' and a one-letter return type may be left. Too few arguments leave `pos` on a
    // parameter instead, and an object return type makes the text too long.
    if (signature.size() != pos + 2 || signature[pos] != ')') return 0;
    char result = signature[pos + 1];
    return result == 'V' || result == 'Z' ? result : 0;
}

}  // namespace

bool JniHostBackend::hasStaticMethod(const std::string& cls, const std::string& name,
                                     const std::string& signature) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    LocalRef<jclass> hostClass(env, findClass(env, cls));
    return hostClass && staticMethod(env, hostClass.get(), name, signature);
}

bool JniHostBackend::callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                                const HostArgs& args) {
    // Checked before any JNI call because the calls below read each jvalue as the signature says,
    // without checking; a wrong type there is undefined behaviour.
    char returnType = checkedReturnType(signature, args);
    if (!returnType) {
        log("jni: %s.%s%s cannot be called with these %zu arguments", cls.c_str(), name.c_str(),
            signature.c_str(), args.size());
        return false;
    }
    JNIEnv* env = currentEnv();
    if (!env) return false;
    LocalRef<jclass> hostClass(env, findClass(env, cls));
    jmethodID method = hostClass ? staticMethod(env, hostClass.get(), name, signature) : nullptr;
    if (!method) return false;

    std::vector<jvalue> values(args.size());
    std::vector<LocalRef<jstring>> strings;
    strings.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
        } else if (const bool* flag = std::get_if<bool>(&args[i])) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            // `strings` owns the references and `values` only borrows them, so `strings` must live
            // until the call has returned.
            strings.emplace_back(env, newJavaString(env, std::get<std::string>(args[i])));
            values[i].l = strings.back().get();
        }
    }

    bool answer = false;
    if (returnType == 'Z')
        answer = env->CallStaticBooleanMethodA(hostClass.get(), method, values.data()) == JNI_TRUE;
    else
        env->CallStaticVoidMethodA(hostClass.get(), method, values.data());
    // A thrown exception stays pending until cleared and would spoil the thread's next JNI calls.
    // The method's answer has no meaning then, so the result is false.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();  // the host's stack trace, on the VM's error stream
        env->ExceptionClear();
        log("jni: %s.%s%s threw an exception", cls.c_str(), name.c_str(), signature.c_str());
        return false;
    }
    return answer;
}

}  // namespace jni
}  // namespace bridge
}  // namespace engine

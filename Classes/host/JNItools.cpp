/*
 * Forwards static calls to the host by method name and fixed signature, and logs when the bridge
 * reports that a method was not found. The void calls share callVoid, while the boolean ones use a
 * separate found flag.
 */
#include "host/JNItools.h"

#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "host/HostClasses.h"

namespace {
constexpr const char* kMissing = JNItools::kMethodMissing;
constexpr const char* kNotRun = "jni:没有执行";
// The host's completion text keeps its stray U+05B4 between the blank and 执.
constexpr const char* kIntegerCallDone = "jni:jni-java \u05B4执行完毕！";

void callVoid(const char* name, const char* signature, const engine::bridge::HostArgs& args = {}) {
    if (!engine::bridge::callStaticVoid(host::kActivityClass, name, signature, args))
        engine::log("%s", kMissing);
}
}  // namespace

void JNItools::callJavaStaticVoidMathod(const char* name) {
    callVoid(name, "()V");
}

void JNItools::callJavaPaseKeyBack() {
    callVoid("sendMSG_ColoseAPPDialog", "()V");
}

void JNItools::callJavaStaticIntegerMathod(const char* name, int value) {
    if (!engine::bridge::callStaticVoid(host::kActivityClass, name, "(I)V", {value}))
        engine::log("%s", kNotRun);
    // This line follows in both cases: after a missing method the log holds kNotRun and then this
    // text.
    engine::log("%s", kIntegerCallDone);
}

void JNItools::callJavaStaticStringMathod(const char* name, const std::string& text) {
    callVoid(name, "(Ljava/lang/String;)V", {text});
}

bool JNItools::callJavaStaticVoidMathodgetbool(const char* name) {
    bool found = false;
    // A plain false could be the method's own answer, so found tells a missing method apart and
    // only that case is logged.
    bool answer = engine::bridge::callStaticBoolean(host::kActivityClass, name, "()Z", {}, &found);
    if (!found) engine::log("%s", kMissing);
    return found && answer;
}

bool JNItools::callJavaStaticStringMathodgetbool(const char* name, const std::string& text) {
    bool found = false;
    bool answer =
        engine::bridge::callStaticBoolean(host::kToolsClass, name, "(Ljava/lang/String;)Z", {text}, &found);
    if (!found) engine::log("%s", kMissing);
    return found && answer;
}

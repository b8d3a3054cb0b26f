#pragma once

#include <string>

// Calls on the host's activity class (and one on its tools class) by name and signature.
// A missing method is logged and skipped; boolean calls then answer false.
class JNItools {
public:
    // The line logged when the host has no such method.
    static constexpr const char* kMethodMissing = "jni:此方法不存在";

    // "()V"
    static void callJavaStaticVoidMathod(const char* name);
    // Asks the host for its exit dialog ("sendMSG_ColoseAPPDialog").
    static void callJavaPaseKeyBack();
    // "(I)V"
    static void callJavaStaticIntegerMathod(const char* name, int value);
    // "(Ljava/lang/String;)V"
    static void callJavaStaticStringMathod(const char* name, const std::string& text);
    // "()Z"
    static bool callJavaStaticVoidMathodgetbool(const char* name);
    // "(Ljava/lang/String;)Z" on the tools class.
    static bool callJavaStaticStringMathodgetbool(const char* name, const std::string& text);
};

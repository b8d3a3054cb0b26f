#pragma once

#include <string>

#include "engine/bridge/host_bridge.h"

namespace engine {
namespace bridge {
namespace jni {

// Host calls through JNI: static methods of the host application's classes, looked up by class
// path, name and signature in the virtual machine kept by attachVM. A missing class or method is
// "missing" (its Java exception cleared). Calls take int, String and boolean arguments (texts become
// Java strings, released after the call) and return void or boolean. A call whose arguments do not
// match its signature is refused, and an exception thrown by the host is cleared; both are logged.
class JniHostBackend : public HostBackend {
public:
    bool hasStaticMethod(const std::string& cls, const std::string& name,
                         const std::string& signature) override;
    bool callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                    const HostArgs& args) override;
};

}  // namespace jni
}  // namespace bridge
}  // namespace engine

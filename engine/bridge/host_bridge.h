#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace bridge {

// One argument of a static host method: Java int, String or boolean.
using HostArg = std::variant<int, std::string, bool>;
using HostArgs = std::vector<HostArg>;

// Where host calls go: the JNI backend on a device and in the JVM test, the in-process host on
// the desktop and in tests. Methods are named by class path ("com/vantoro/..."), name and JNI
// signature ("(Ljava/lang/String;)Z").
class HostBackend {
public:
    virtual ~HostBackend() = default;
    virtual bool hasStaticMethod(const std::string& cls, const std::string& name,
                                 const std::string& signature) = 0;
    // Calls a method that exists; the answer of a boolean method, false for a void one.
    virtual bool callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                            const HostArgs& args) = 0;
};

// Installs the backend; null leaves every method missing.
void setBackend(std::shared_ptr<HostBackend> backend);
std::shared_ptr<HostBackend> backend();

// Sees every host call, found or not (the scripted runs' event log).
using CallObserver = std::function<void(const std::string& cls, const std::string& name,
                                        const std::string& signature, const HostArgs& args, bool found)>;
void setCallObserver(CallObserver observer);

// Looks the method up and calls it. Returns false when the method is missing.
bool callStaticVoid(const std::string& cls, const std::string& name, const std::string& signature,
                    const HostArgs& args = {});
// Looks the method up and calls it; `found` (when given) tells whether it exists. A missing
// method answers false.
bool callStaticBoolean(const std::string& cls, const std::string& name, const std::string& signature,
                       const HostArgs& args = {}, bool* found = nullptr);

// The in-process host: handlers registered under class, name and signature. A method that is not
// registered is missing, exactly as on a device.
class InProcessHost : public HostBackend {
public:
    using Handler = std::function<bool(const HostArgs& args)>;
    void registerMethod(const std::string& cls, const std::string& name, const std::string& signature,
                        Handler handler);
    void unregisterMethod(const std::string& cls, const std::string& name, const std::string& signature);

    bool hasStaticMethod(const std::string& cls, const std::string& name,
                         const std::string& signature) override;
    bool callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                    const HostArgs& args) override;

private:
    struct Method {
        std::string key;
        Handler handler;
    };
    std::vector<Method> methods_;
};

}  // namespace bridge
}  // namespace engine

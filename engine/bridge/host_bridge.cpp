/*
 * Sends calls of static host methods to one installed backend, and implements the backend that
 * runs inside the process. Both public call functions go through `call`, which asks the backend
 * whether the method exists, tells the observer, and only then invokes it. Backend and observer
 * share one state without a lock, so installing either must not overlap a call from another
 * thread.
 */
#include "engine/bridge/host_bridge.h"

#include <algorithm>

namespace engine {
namespace bridge {

namespace {
struct BridgeState {
    std::shared_ptr<HostBackend> backend;
    CallObserver observer;
};

BridgeState& state() {
    static BridgeState* s = new BridgeState;
    return *s;
}

// "a/B", "run" and "()V" give "a/B.run()V". The signature is part of the key, so overloads are
// separate entries.
std::string methodKey(const std::string& cls, const std::string& name, const std::string& signature) {
    return cls + "." + name + signature;
}

bool call(const std::string& cls, const std::string& name, const std::string& signature, const HostArgs& args,
          bool* found) {
    // This copy keeps the backend alive to the end of the call, even if the observer or the called
    // method installs another.
    auto backend = state().backend;
    bool exists = backend && backend->hasStaticMethod(cls, name, signature);
    if (found) *found = exists;
    if (state().observer) state().observer(cls, name, signature, args, exists);
    return exists ? backend->callStatic(cls, name, signature, args) : false;
}
}  // namespace

void setBackend(std::shared_ptr<HostBackend> backend) {
    state().backend = std::move(backend);
}

std::shared_ptr<HostBackend> backend() {
    return state().backend;
}

void setCallObserver(CallObserver observer) {
    state().observer = std::move(observer);
}

bool callStaticVoid(const std::string& cls, const std::string& name, const std::string& signature,
                    const HostArgs& args) {
    bool found = false;
    call(cls, name, signature, args, &found);
    // Tells that the method exists, not that it succeeded: the answer from `call` is dropped.
    return found;
}

bool callStaticBoolean(const std::string& cls, const std::string& name, const std::string& signature,
                       const HostArgs& args, bool* found) {
    return call(cls, name, signature, args, found);
}

void InProcessHost::registerMethod(const std::string& cls, const std::string& name,
                                   const std::string& signature, Handler handler) {
    std::string key = methodKey(cls, name, signature);
    // Removing the old entry first keeps one handler per key, so registering again replaces.
    unregisterMethod(cls, name, signature);
    methods_.push_back({key, std::move(handler)});
}

void InProcessHost::unregisterMethod(const std::string& cls, const std::string& name,
                                     const std::string& signature) {
    std::string key = methodKey(cls, name, signature);
    methods_.erase(
        std::remove_if(methods_.begin(), methods_.end(), [&](const Method& m) { return m.key == key; }),
        methods_.end());
}

bool InProcessHost::hasStaticMethod(const std::string& cls, const std::string& name,
                                    const std::string& signature) {
    std::string key = methodKey(cls, name, signature);
    return std::any_of(methods_.begin(), methods_.end(), [&](const Method& m) { return m.key == key; });
}

bool InProcessHost::callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                               const HostArgs& args) {
    std::string key = methodKey(cls, name, signature);
    for (auto& m : methods_) {
        if (m.key == key) {
            Handler handler = m.handler;  // a handler may re-register methods
            // An empty handler counts as found but answers false; invoking it would throw.
            return handler ? handler(args) : false;
        }
    }
    return false;
}

}  // namespace bridge
}  // namespace engine

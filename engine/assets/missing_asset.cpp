#include "engine/assets/missing_asset.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/base/task_queue.h"

namespace engine {
namespace {

MissingAssetHook& hook() {
    static MissingAssetHook* installed = new MissingAssetHook;
    return *installed;
}

}  // namespace

void setMissingAssetHook(MissingAssetHook newHook) {
    hook() = std::move(newHook);
}

void reportMissingAsset(const char* kind, const std::string& name, const std::string& reason) {
    if (reason.empty())
        log("missing %s: %s", kind, name.c_str());
    else
        log("missing %s: %s (%s)", kind, name.c_str(), reason.c_str());
    if (onDrawingThread()) {
        if (hook()) hook()(kind, name);
        return;
    }
    // A worker's report (the mixer reading a sound) reaches the hook on the drawing thread, with the
    // worker's log line, which is held until then too.
    completionQueue().post([kind = std::string(kind), name] {
        if (hook()) hook()(kind.c_str(), name);
    });
}

}  // namespace engine

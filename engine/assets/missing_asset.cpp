/*
 * Logs assets that could not be found and passes each to one process-wide hook, which a later
 * install replaces.
 */
#include "engine/assets/missing_asset.h"

#include <utility>

#include "engine/base/log.h"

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
    // Calling an empty std::function throws, so without an installed hook the report ends at the
    // log.
    if (hook()) hook()(kind, name);
}

}  // namespace engine

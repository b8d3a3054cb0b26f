#pragma once

#include <functional>
#include <string>

namespace engine {

// Something the package lacks: kind "file", "frame", "group", "tag" or "sound", and the name asked for.
// Scripted runs install a hook so that each one shows up in the event log.
using MissingAssetHook = std::function<void(const char* kind, const std::string& name)>;
void setMissingAssetHook(MissingAssetHook hook);

// Logs one line "missing <kind>: <name>", with " (<reason>)" after it when a reason is given, and
// tells the hook: at once on the drawing thread, through the completion queue from any other.
void reportMissingAsset(const char* kind, const std::string& name, const std::string& reason = {});

}  // namespace engine

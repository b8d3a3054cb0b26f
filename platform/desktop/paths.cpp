/*
 * Finds the folders a run needs by asking the file system and the environment. The lookups pass an
 * error_code, so a path that cannot be read counts as absent instead of throwing.
 */
#include "platform/desktop/paths.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/base/log.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to an empty string counts as unset.
    return value && value[0];
}

}  // namespace

std::string findResources() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (isFolder(folder / "Resources")) return (folder / "Resources").string();
            // The parent of the root is the root itself, so without this the climb would not end.
            if (folder == folder.root_path()) break;
        }
    }
    if (isFolder("Resources")) return fs::absolute("Resources", error).string();
    const fs::path source = fs::path(MERRIVALE_SOURCE_DIR) / "Resources";
    if (isFolder(source)) return source.string();
    return std::string();
}

std::string makeDemoFolder(const std::string& writable) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = fs::path(writable) / "demo";
    std::error_code error;
    fs::create_directories(base, error);
    // An existing folder makes create_directory return false without an error, so the next suffix
    // is tried: a second run in the same second gets "-2". A real error ends the loop.
    for (int n = 1; !error && n < 100; ++n) {
        fs::path folder = base / (n == 1 ? std::string(stamp) : std::string(stamp) + "-" + std::to_string(n));
        if (fs::create_directory(folder, error)) return folder.string();
    }
    engine::log("cannot make a demo folder under %s", base.string().c_str());
    return std::string();
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

}  // namespace desktop

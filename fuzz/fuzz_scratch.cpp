/*
 * Sets up the engine once and keeps a folder under the system's temporary directory for the
 * inputs. Call prepareEngine before writeScratchFile: only it creates the folder, and a file that
 * can't be opened is skipped while its path is still returned.
 */
#include "fuzz/fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path& scratchFolder() {
    // The process id keeps fuzzers that run side by side out of each other's files.
    static const fs::path folder = fs::temp_directory_path() / ("merrivale-fuzz-" + std::to_string(getpid()));
    return folder;
}

// Links every packaged picture into the scratch folder under its own name.
void linkPackagedPictures() {
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(MERRIVALE_SOURCE_DIR "/Resources", error)) {
        std::string extension = entry.path().extension().string();
        if (extension == ".png" || extension == ".jpg")
            fs::create_symlink(entry.path(), scratchFolder() / entry.path().filename(), error);
    }
}

}  // namespace

void prepareEngine() {
    static const bool prepared = [] {
        engine::setLogToStderr(false);
        engine::setMissingAssetHook(nullptr);
        engine::FileUtils::shared().setResourceRoot(MERRIVALE_SOURCE_DIR "/Resources/");
        // The folder must exist before links are made in it.
        fs::create_directories(scratchFolder());
        linkPackagedPictures();
        // The folder's static path was built before this registration, so it is destroyed only
        // after the handler has run.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratchFolder(), ignored);
        });
        return true;
    }();
    (void)prepared;
}

std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::string path = (scratchFolder() / name).string();
    // Opening with "wb" empties the previous input of that name, so a shorter one leaves no old
    // tail.
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace fuzz

/*
 * Checks a sound against the file utilities and sends the missing-asset report itself, so callers
 * only branch on the result.
 */
#include "engine/audio/audio_backend.h"

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"

namespace engine {

bool soundIsPackaged(const std::string& file) {
    if (FileUtils::shared().isFileExist(file)) return true;
    reportMissingAsset("sound", file);
    return false;
}

}  // namespace engine

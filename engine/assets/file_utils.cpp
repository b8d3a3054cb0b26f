#include "engine/assets/file_utils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// An absolute, normalised folder path ending with '/'.
std::string folderPath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    std::string folder = (error ? fs::path(path) : absolute).lexically_normal().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/merrivale/";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/merrivale/";
}

}  // namespace

FileUtils::FileUtils() {
    reset();
}

FileUtils& FileUtils::shared() {
    static FileUtils* instance = new FileUtils;
    return *instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
    resourceRoot_ = folderPath(root);
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = folderPath(path);
    std::error_code error;
    fs::create_directories(writablePath_, error);
    if (error)
        log("cannot create the writable directory %s: %s", writablePath_.c_str(), error.message().c_str());
}

void FileUtils::reset() {
    setResourceRoot("Resources/");
    setWritablePath(defaultWritablePath());
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return fs::path(resourceRoot_ + name).lexically_normal().string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code error;
    return fs::is_regular_file(fullPathForFilename(name), error);
}

std::vector<std::uint8_t> FileUtils::getFileData(const std::string& name) const {
    std::vector<std::uint8_t> data;
    std::string path = fullPathForFilename(name);
    if (readWholeFile(path, data)) return data;
    if (isFileExist(name)) {
        log("cannot read file: %s", path.c_str());
    } else {
        reportMissingAsset("file", name);
    }
    return {};
}

bool FileUtils::readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[64 * 1024];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (got > maxBytes - data.size()) return false;
        data.insert(data.end(), chunk, chunk + got);
    }
    if (std::ferror(file.get())) return false;
    out = std::move(data);
    return true;
}

}  // namespace engine

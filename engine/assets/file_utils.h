#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Packaged files resolve against the resources root; the writable directory is a per-user folder.
class FileUtils {
public:
    static FileUtils& shared();

    // The folder that packaged file names are relative to; kept absolute and ending with '/'
    // (a relative root is taken from the current directory when set). Default "Resources/".
    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return resourceRoot_; }
    // The writable directory; created when missing. Its path is absolute and ends with '/', so a file
    // name can be appended. Default: $XDG_DATA_HOME (or ~/.local/share) + "/merrivale/".
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return writablePath_; }
    // Back to the default root and writable directory (tests start from a known state).
    void reset();

    // The full path of a packaged file: an absolute path stays as it is, a relative one is joined to
    // the resources root. The file need not exist.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file as bytes; a missing or unreadable file logs one line naming it and gives no data.
    std::vector<std::uint8_t> getFileData(const std::string& name) const;

    // Reads a file by the path exactly as given, quietly: false when it is not a readable regular
    // file, or when it holds more than `maxBytes` (read no further than that). Safe on any thread
    // (the loaders' worker threads read through it).
    static bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                              std::size_t maxBytes = SIZE_MAX);

private:
    FileUtils();
    std::string resourceRoot_;
    std::string writablePath_;
};

}  // namespace engine

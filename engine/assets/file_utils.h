#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Packaged files resolve against the resources root; the writable directory is a per-user folder.
class FileUtils {
public:
    static FileUtils& shared();

    // The folder that packaged file names are relative to (ends with '/').
    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return resourceRoot_; }
    // The writable directory; created when missing. Its path ends with '/', so a file name can be appended.
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return writablePath_; }

    // The full path of a packaged file: an absolute path stays as it is, a relative one is joined to
    // the resources root. The file need not exist.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file as bytes; a missing or unreadable file logs one line naming it and gives no data.
    std::vector<std::uint8_t> getFileData(const std::string& name) const;

private:
    FileUtils();
    std::string resourceRoot_;
    std::string writablePath_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class ZipArchive;

// Packaged files resolve against the resources root, which is a folder or a folder inside a ZIP
// archive (an APK's "assets/", a Resources.zip); the writable directory is a per-user folder of
// ordinary files. Every packaged file is read as bytes through here: nothing opens one by path.
class FileUtils {
public:
    static FileUtils& shared();

    // The root that packaged file names are relative to: a folder, kept absolute and ending with
    // '/' (a relative root is taken from the current directory), or "ARCHIVE!/FOLDER/" (FOLDER may
    // be empty) or a bare archive file, which opens the archive once for every reader. Default
    // "Resources/". A root that is not a readable archive logs one line, leaves a root with no files
    // and gives false.
    bool setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return resourceRoot_; }
    bool resourceRootIsArchive() const;
    // Whether `root` names a readable resources root (a folder, or an archive that opens), with the
    // reason in `problem` when it does not. Reads nothing into the shared state.
    static bool checkResourceRoot(const std::string& root, std::string& problem);
    // The writable directory; created when missing. Its path is absolute and ends with '/', so a file
    // name can be appended. Default: $XDG_DATA_HOME (or ~/.local/share) + "/merrivale/".
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return writablePath_; }
    // Back to the default root and writable directory (tests start from a known state).
    void reset();

    // The full path of a packaged file: an absolute path stays as it is, a relative one is joined to
    // the resources root ("…/Resources.zip!/name" for an archive). The file need not exist. A key
    // for caches and a name for logs: an archive's path cannot be opened.
    std::string fullPathForFilename(const std::string& name) const;

    // The calls below are safe on any thread at once (the decode workers and the mixer read
    // through them while the drawing thread does). `name` is a packaged name, a full path from
    // fullPathForFilename, or an absolute path of an ordinary file.
    bool isFileExist(const std::string& name) const;
    // The whole file as bytes; a missing, refused or unreadable file logs one line naming it (a
    // missing-asset report) and gives no data.
    std::vector<std::uint8_t> getFileData(const std::string& name) const;
    // Quietly: true with the bytes, or false with `refusal` saying why when the file is there but
    // was refused (an archive entry that fails its checks) and left empty when it is simply absent.
    bool readFile(const std::string& name, std::vector<std::uint8_t>& out, std::string& refusal) const;

    // Reads an ordinary file by the path exactly as given, quietly: false when it is not a readable
    // regular file, or when it holds more than `maxBytes` (read no further than that). For files
    // outside the package (the writable directory, scripts). Any thread.
    static bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                              std::size_t maxBytes = SIZE_MAX);

private:
    struct Root;
    FileUtils();
    // The root for `given`; for an archive that does not open, one with no files, and the reason.
    static std::shared_ptr<Root> makeRoot(const std::string& given, std::string& problem);
    struct Place {
        bool inArchive;
        std::string path;  // the entry's name inside the archive's folder, or the file's path
    };
    static std::string joined(const Root& root, const std::string& name);
    static Place locate(const Root& root, const std::string& name);
    std::shared_ptr<const Root> root() const;

    std::string resourceRoot_;
    std::string writablePath_;
    mutable std::mutex rootMutex_;
    std::shared_ptr<const Root> root_;
};

}  // namespace engine

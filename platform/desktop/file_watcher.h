#pragma once

#include <map>
#include <string>
#include <vector>

namespace desktop {

// The files that change under a folder and its subfolders (new subfolders too), told by Linux's
// inotify: written and closed, moved in, or their permissions changed. Never blocks.
class FileWatcher {
public:
    // A folder that cannot be watched logs one line; changes() then stays empty.
    explicit FileWatcher(const std::string& folder);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    bool watching() const { return fd_ >= 0; }
    // The files changed since the last call, relative to the folder, each once, in the order
    // first told.
    std::vector<std::string> changes();

private:
    // Watches a folder (relative, "" for the top, else ending in '/') and the folders below it.
    void watchTree(const std::string& relative);

    std::string folder_;
    int fd_ = -1;
    // Each watch's folder, relative.
    std::map<int, std::string> folders_;
};

}  // namespace desktop

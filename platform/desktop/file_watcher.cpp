/*
 * Keeps one inotify watch for each folder, because a watch does not reach into subfolders, and
 * maps its descriptor to the folder's relative path. The constructor walks the tree; changes()
 * drains the queue, joins each event's name to its folder's path and starts watching folders that
 * appear.
 */
#include "platform/desktop/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace desktop {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;
// IN_CREATE is wanted for new folders only; a new file is told when it is closed after writing.
constexpr std::uint32_t kFolderEvents = kFileEvents | IN_CREATE;

}  // namespace

FileWatcher::FileWatcher(const std::string& folder) : folder_(folder) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        engine::log("watch: inotify does not start (%s); nothing is watched", std::strerror(errno));
        return;
    }
    watchTree("");
    if (folders_.empty()) {
        engine::log("watch: cannot watch %s (%s); nothing is watched", folder_.c_str(), std::strerror(errno));
        close(fd_);
        fd_ = -1;
    }
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) close(fd_);
}

void FileWatcher::watchTree(const std::string& relative) {
    int watch = inotify_add_watch(fd_, (folder_ + relative).c_str(), kFolderEvents | IN_ONLYDIR);
    if (watch < 0) return;
    // inotify gives the same descriptor for a folder already watched, so one moved within the tree
    // gets its new path here.
    folders_[watch] = relative;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_ + relative, error))
        if (entry.is_directory(error) && !entry.is_symlink(error))
            watchTree(relative + entry.path().filename().string() + "/");
}

std::vector<std::string> FileWatcher::changes() {
    std::vector<std::string> changed;
    if (fd_ < 0) return changed;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        ssize_t got = read(fd_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue ends the loop with an error instead of
        // waiting.
        if (got <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length with the name that follows the header, so the step is taken
            // before any `continue` below.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            auto folder = folders_.find(event->wd);
            if (folder == folders_.end() || event->len == 0) continue;
            std::string name = folder->second + event->name;
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) watchTree(name + "/");
                continue;
            }
            if (!(event->mask & kFileEvents)) continue;
            if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
        }
    }
    return changed;
}

}  // namespace desktop

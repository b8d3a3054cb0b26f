/*
 * Saves files by writing a partial copy beside the target and renaming it into place, either at
 * once or through a background queue. Queued writes go to a single detached thread, which takes
 * them from the front and calls the direct function for each. One mutex guards the queue and its
 * flags, and is released while the disk is busy, so queuing or replacing a write does not wait for
 * it.
 */
#include "engine/base/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A zero result sets no errno, so one is supplied for the caller's message.
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool syncFolderOf(const std::string& path) {
    // Keeps the slash: "saves/a.dat" gives "saves/". With no slash, npos plus one wraps to 0 and
    // the folder is empty, so "." is opened.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The background writer: one thread, started with the first write and never stopped.
struct Writer {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::pair<std::string, std::string>> waiting;  // path, bytes
    bool writing = false;
    bool started = false;

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !waiting.empty(); });
            // The entry leaves the queue before the lock is released, so a new write of the same
            // path is queued afresh and cannot alter bytes being written.
            auto [path, bytes] = std::move(waiting.front());
            waiting.pop_front();
            writing = true;
            lock.unlock();
            std::string error;
            if (!writeFileAtomically(path, bytes.data(), bytes.size(), error))
                log("cannot save %s: %s", path.c_str(), error.c_str());
            lock.lock();
            writing = false;
            if (waiting.empty()) idle.notify_all();
        }
    }
};

Writer& writer() {
    static Writer* instance = new Writer;  // never destroyed: its thread may outlive static destructors
    return *instance;
}

}  // namespace

void writeFileAtomicallyLater(std::string path, std::string bytes) {
    Writer& w = writer();
    std::lock_guard<std::mutex> lock(w.mutex);
    bool replaced = false;
    for (auto& entry : w.waiting) {
        if (entry.first == path) {
            // The new bytes take over the old entry's place in the queue, not the end.
            entry.second = std::move(bytes);
            replaced = true;
            break;
        }
    }
    if (!replaced) w.waiting.emplace_back(std::move(path), std::move(bytes));
    if (!w.started) {
        w.started = true;
        std::thread([&w] { w.run(); }).detach();
    }
    w.wake.notify_one();
}

void waitForFileWrites() {
    Writer& w = writer();
    std::unique_lock<std::mutex> lock(w.mutex);
    // An empty queue is not enough: the last entry is taken off before it is written, and the flag
    // covers that time.
    w.idle.wait(lock, [&w] { return w.waiting.empty() && !w.writing; });
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, std::string& error) {
    const std::string partial = path + ".part";
    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + partial + ": " + std::strerror(errno);
        return false;
    }
    bool written = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // Saved because closing may change errno. A failed close is reported when the write and sync
    // had succeeded; otherwise the earlier error stands.
    int writeErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        error = "cannot write " + partial + ": " + std::strerror(writeErrno);
        ::unlink(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + partial + " to " + path + ": " + std::strerror(errno);
        ::unlink(partial.c_str());
        return false;
    }
    if (!syncFolderOf(path)) {
        // The new file is in place and whole; only its surviving a power cut is in doubt.
        error = "cannot sync the folder of " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine

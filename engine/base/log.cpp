/*
 * Formats printf-style lines and passes them to standard error and to registered listeners, with
 * one mutex guarding the shared state. Until deliverHeldLogLines first runs, listeners get a line
 * on whichever thread logged it; from then on, lines from other threads queue until its next call.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogListener> listeners;
    int nextId = 1;
    bool toStderr = true;
    bool hasDrawingThread = false;
    std::thread::id drawingThread;
    std::vector<std::string> held;  // lines of other threads, not yet given to the listeners
};

// Allocated once and never deleted, so logging still works while static objects are destroyed at
// exit.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring vsnprintf uses up its argument list, so it gets a copy and the writing pass
    // keeps the original.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        // One more than the length for the terminator: "abc" measures 3 and needs 4.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.hasDrawingThread && std::this_thread::get_id() != s.drawingThread) {
        s.held.push_back(std::move(line));
        return;
    }
    // Runs under the non-recursive lock, so a listener must not log or add or remove listeners.
    for (auto& entry : s.listeners) entry.second(line);
}

void deliverHeldLogLines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hasDrawingThread = true;
    s.drawingThread = std::this_thread::get_id();
    for (const std::string& line : s.held)
        for (auto& entry : s.listeners) entry.second(line);
    s.held.clear();
}

bool onDrawingThread() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.hasDrawingThread || std::this_thread::get_id() == s.drawingThread;
}

int addLogListener(LogListener listener) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids only grow, so the map calls listeners in the order they were added.
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void removeLogListener(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listeners.erase(id);
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's log: printf-style, no levels. Every line goes to standard error and to each
// listener (tests and the event log read it). Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogListener = std::function<void(const std::string& line)>;
// Adds a listener and returns its id; listeners are called under the log's own lock.
int addLogListener(LogListener listener);
void removeLogListener(int id);
// Turns the copy to standard error on or off (tests keep their output short).
void setLogToStderr(bool enabled);

}  // namespace engine

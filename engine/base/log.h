#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's log: printf-style, no levels. Every line goes to standard error and to each
// listener (tests and the event log read it). Safe to call from any thread.
//
// Once a drawing thread is set, a line logged on another thread goes to standard error at once but
// reaches the listeners only when the drawing thread delivers the held lines (at the start of a
// frame), so where another thread's lines fall among the drawing thread's does not depend on how the
// threads happen to run.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogListener = std::function<void(const std::string& line)>;
// Adds a listener and returns its id; listeners are called under the log's own lock.
int addLogListener(LogListener listener);
void removeLogListener(int id);
// Turns the copy to standard error on or off (tests keep their output short).
void setLogToStderr(bool enabled);

// Makes the calling thread the drawing thread and hands the lines other threads logged since the
// last call to the listeners, in the order they were logged.
void deliverHeldLogLines();
// Whether the calling thread is the drawing thread (true while none has been set).
bool onDrawingThread();

}  // namespace engine

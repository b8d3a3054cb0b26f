#pragma once

#include <functional>

// The host may call the library's entry points on any thread (a device delivers touches on its UI
// thread). Input, lifecycle events and the host's callbacks are therefore queued, and the next frame
// runs them at its start, on the drawing thread, in the order they came. `entry` names the entry
// point in the log line of an event dropped because the queue is full (no frame has drained it for
// a long while).
void atNextFrame(const char* entry, std::function<void()> event);

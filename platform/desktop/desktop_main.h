#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "engine/base/geometry.h"
#include "platform/desktop/frame_capture.h"
#include "platform/desktop/session.h"
#include "platform/desktop/session_recorder.h"

namespace desktop {

// What the window does besides playing the game.
struct WindowOptions {
    // Writes the session down as a script that replays it headless; null: nothing is written.
    SessionRecorder* recorder = nullptr;
    // The running scene is built again when a file under the resources folder changes.
    bool watch = false;
};

// What this build can show (platform/desktop/display gives both); either may be empty.
struct DisplayBackends {
    // A capture for screenshots at the screen size, made only for runs that take screenshots.
    std::function<std::unique_ptr<FrameCapture>(engine::Size screenPixels)> makeCapture;
    // Plays the session in a window on the display until it is closed; returns the exit code, or
    // kExitNoWindow (before the session has launched) when no window opens.
    std::function<int(Session& session, const WindowOptions& options)> runWindow;
};

// What runWindow returns when the display gives no window; the demo then plays headless.
constexpr int kExitNoWindow = 1;

// The `merrivale` program: reads the options, then plays the script (or the built-in demo)
// headless, or, with a display, the game in a window when the build has one (and the demo headless
// when no window opens there). Messages go to `out` and `err`;
// an event log to '-' goes to `out`. Returns the exit code.
int runDesktop(int argc, const char* const* argv, const DisplayBackends& backends, std::ostream& out,
               std::ostream& err);

}  // namespace desktop

#pragma once

#include <string>

namespace desktop {

// The packaged assets when none are named: a "Resources" folder in the folder of the running
// program or one above it (a build tree inside the checkout), in the current directory, or in the
// source tree this program was built from. Empty when there is none.
std::string findResources();

// A new folder for one demo run, <writable>/demo/<date>-<time>[-N]; empty (after a log line) when it
// cannot be made.
std::string makeDemoFolder(const std::string& writable);

// Whether a display is there ($DISPLAY or $WAYLAND_DISPLAY set).
bool hasDisplay();

}  // namespace desktop

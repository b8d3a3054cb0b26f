#pragma once

#include <optional>
#include <string>

#include "engine/base/geometry.h"

namespace desktop {

// The command line of the `merrivale` program.
struct DesktopOptions {
    bool headless = false;
    // Empty: the built-in demo.
    std::string script;
    // "-": standard output; empty: no event log (the demo writes one into its folder).
    std::string events;
    // Where screenshots and dumps go; empty: the current directory (the demo names a folder).
    std::string screenshots;
    // Empty: the Resources folder found next to the program or in the current directory.
    std::string resources;
    // Empty: the engine's per-user folder.
    std::string writable;
    engine::Size size{1280, 768};
    std::string feedUrl;
    bool offline = false;
    std::string audioOut;
    // The window's session written down as a script; empty: none.
    std::string record;
    // In the window: the running scene is built again when its files change.
    bool watch = false;
    // None: seeded from the clock.
    std::optional<long> seed;
    bool help = false;
    // Non-empty: tour every scene and write their contact sheet to this PNG file, then end.
    std::string contactSheet;
    // Tour every scene and print the table of touch targets too small for a child's finger, then end.
    bool auditTouch = false;
};

// The usage text printed by --help and after a bad option, for a build with a window or without.
std::string usageText(bool windowBuild);

// Reads the options after the program name. False, with `error` saying what is wrong, on an
// unknown option, a missing value or a value that does not parse.
bool parseOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error);

}  // namespace desktop

#pragma once

#include "platform/desktop/desktop_main.h"

namespace desktop {

// This build's window (SDL2 with OpenGL ES 2) and headless screenshots (the offscreen renderer).
DisplayBackends displayBackends();

}  // namespace desktop

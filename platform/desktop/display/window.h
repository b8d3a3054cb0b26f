#pragma once

#include "platform/desktop/desktop_main.h"
#include "platform/desktop/session.h"

namespace desktop {

// Plays the session in the `merrivale` window until the window is closed or the game ends (the
// exit dialog's close): an SDL2 window with an OpenGL ES 2 context, opening at the session's screen
// size and resizable, the design canvas stretched onto it (exact fit); the frame loop at 60 frames
// a second; input through WindowInput; sound from the session's mixer through SdlAudioSink (silent, recorded
// only, when no device opens); the host through WindowHost, with its title card and exit dialog. Returns the
// exit code: 0, or kExitNoWindow after one log line saying why, with SDL's video stopped again.
// A recorder is given every input and every answer of the host, and each frame played.
int runWindow(Session& session, const WindowOptions& options);

}  // namespace desktop

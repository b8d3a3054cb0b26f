#pragma once

#include <SDL2/SDL_events.h>

#include <functional>
#include <vector>

#include "platform/desktop/display/window_host.h"
#include "platform/desktop/display/window_input.h"
#include "platform/desktop/session.h"
#include "platform/desktop/session_recorder.h"

namespace desktop {

// The game's half of the window loop, without the picture: the window host installed for the
// session's life, the window's input, and each frame the events (clicks only skip the title card
// while it is up), the exit dialog when asked for, the host's replies that have come, then the
// game's frame. A recorder, when given, is told every input, every entry point the host answers
// with and every frame, and gets its last frames when the play ends.
class WindowPlay {
public:
    WindowPlay(Session& session, const WindowHostOptions& hostOptions, SessionRecorder* recorder);
    ~WindowPlay();
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

    // The application launches.
    void launch();
    // One frame; `askToClose` shows the exit dialog and gives the id of the button pressed. False
    // when an event asks to close the window.
    bool frame(const std::vector<SDL_Event>& events, const std::function<int()>& askToClose);
    bool videoShowing() const { return host_.videoShowing(); }

private:
    Session& session_;
    SessionRecorder* recorder_;
    WindowHost host_;
    WindowInput input_;
};

}  // namespace desktop

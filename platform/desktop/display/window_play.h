#pragma once

#include <SDL2/SDL_events.h>

#include <functional>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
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
    // when an event asks to close the window. `renderer` draws the frame: the running scene, as the
    // director's renderer, or the title card while the video is up; null draws nothing (a
    // minimised window).
    bool frame(const std::vector<SDL_Event>& events, const std::function<int()>& askToClose,
               engine::FrameRenderer* renderer);
    bool videoShowing() const { return host_.videoShowing(); }

private:
    Session& session_;
    SessionRecorder* recorder_;
    WindowHost host_;
    WindowInput input_;
    engine::RefPtr<engine::Scene> titleCard_;
};

}  // namespace desktop

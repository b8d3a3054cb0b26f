/*
 * Runs one frame of play in a window: the events go to the input or skip the video, then the
 * dialog, the host, the session and the recorder take their turns. The constructor points the
 * bridge at the window host, and the destructor points it back at the session's, so the session
 * must outlive this object.
 */
#include "platform/desktop/display/window_play.h"

#include "engine/bridge/host_bridge.h"

namespace desktop {

WindowPlay::WindowPlay(Session& session, const WindowHostOptions& hostOptions, SessionRecorder* recorder)
    : session_(session),
      recorder_(recorder),
      host_(
          [&session, recorder](const std::string& entry) {
              if (recorder) recorder->host(entry);
              session.callEntry(entry);
          },
          hostOptions) {
    engine::bridge::setBackend(host_.backend());
    input_.setRecorder(recorder);
}

WindowPlay::~WindowPlay() {
    if (recorder_) recorder_->finish();
    // host_ is destroyed only after this body, so the bridge lets go of it while it still exists.
    engine::bridge::setBackend(session_.host().backend());
}

void WindowPlay::launch() {
    session_.launch();
}

bool WindowPlay::frame(const std::vector<SDL_Event>& events, const std::function<int()>& askToClose) {
    bool open = true;
    for (const SDL_Event& event : events) {
        // The rest of the batch is dropped once closing is asked for, but the frame below still
        // runs.
        if (!open) break;
        if (host_.videoShowing() && isPointerEvent(event)) {
            if (isPress(event)) host_.skipVideo();
            continue;
        }
        open = input_.handle(event);
    }
    if (host_.takeDialogRequest()) host_.answerDialog(askToClose());
    host_.update();
    session_.frame();
    if (recorder_) recorder_->frameDone();
    return open;
}

}  // namespace desktop

/*
 * Joins the session, the window's host and its input into one step per frame. The constructor
 * installs the window host's backend and the destructor gives the session's own back, so the
 * session must outlive this object. Within a frame, events come first, then the dialog, the host's
 * ends and the game.
 */
#include "platform/desktop/display/window_play.h"

#include "engine/bridge/host_bridge.h"
#include "engine/core/director.h"
#include "platform/desktop/display/title_card.h"

namespace desktop {

WindowPlay::WindowPlay(Session& session, const WindowHostOptions& hostOptions, SessionRecorder* recorder)
    : session_(session),
      recorder_(recorder),
      host_(
          [&session, recorder](const std::string& entry) {
              // Recorded before the call, so the entry stands ahead of anything it causes the
              // recorder to note.
              if (recorder) recorder->host(entry);
              session.callEntry(entry);
          },
          hostOptions) {
    engine::bridge::setBackend(host_.backend());
    input_.setRecorder(recorder);
    titleCard_ = makeTitleCard();
}

WindowPlay::~WindowPlay() {
    // frame() leaves the caller's renderer set on the director, so it is detached here before the
    // caller can destroy it.
    engine::Director::shared().setRenderer(nullptr);
    if (recorder_) recorder_->finish();
    engine::bridge::setBackend(session_.host().backend());
}

void WindowPlay::launch() {
    session_.launch();
}

bool WindowPlay::frame(const std::vector<SDL_Event>& events, const std::function<int()>& askToClose,
                       engine::FrameRenderer* renderer) {
    bool open = true;
    for (const SDL_Event& event : events) {
        // Events after a close request are dropped, but the rest of this frame still runs.
        if (!open) break;
        if (host_.videoShowing() && isPointerEvent(event)) {
            if (isPress(event)) host_.skipVideo();
            continue;
        }
        open = input_.handle(event);
    }
    if (host_.takeDialogRequest()) host_.answerDialog(askToClose());
    host_.update();
    // The director draws the running scene (its frame uploads decoded pictures first, within the
    // budget); the title card is drawn here, also on the frame the video ends.
    const bool card = host_.videoShowing();
    engine::Director& director = engine::Director::shared();
    // With the card up the director gets no renderer, so the game advances undrawn and the card
    // has the picture to itself.
    director.setRenderer(card ? nullptr : renderer);
    session_.frame();
    // Asked again because the game may request the video during its own frame: card is then false,
    // yet the title card is drawn at once over the scene.
    if (renderer && (card || host_.videoShowing()))
        renderer->drawScene(host_.videoShowing() ? titleCard_.get() : director.runningScene());
    if (recorder_) recorder_->frameDone();
    return open;
}

}  // namespace desktop

/*
 * Keeps one listener for the whole program and passes the host's callbacks to it. A new
 * registration replaces the old one. The pointer is not owned, so a layer must clear it before it
 * is destroyed.
 */
#include "voice/follow_read_listener.h"

namespace {

FollowReadListener*& liveListener() {
    static FollowReadListener* listener = nullptr;
    return listener;
}

}  // namespace

void setFollowReadListener(FollowReadListener* listener) {
    liveListener() = listener;
}

FollowReadListener* followReadListener() {
    return liveListener();
}

void audioPlayerDidFinishPlaying() {
    if (FollowReadListener* listener = liveListener()) {
        listener->clearBusyLocks();
        listener->changeLionState();
    }
}

void audioRecorderDidFinishRecording() {
    if (FollowReadListener* listener = liveListener()) listener->changeLionState();
}

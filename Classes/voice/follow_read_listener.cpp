#include "voice/follow_read_listener.h"

namespace {

FollowReadListener*& liveListener() {
    static FollowReadListener* listener = nullptr;
    return listener;
}

}  // namespace

void setFollowReadListener(FollowReadListener* listener) { liveListener() = listener; }

FollowReadListener* followReadListener() { return liveListener(); }

void audioPlayerDidFinishPlaying() {
    if (FollowReadListener* listener = liveListener()) {
        listener->clearBusyLocks();
        listener->changeLionState();
    }
}

void audioRecorderDidFinishRecording() {
    if (FollowReadListener* listener = liveListener()) listener->changeLionState();
}

// The exported native methods. The JNI environment and class arguments are not used, so they are
// taken as opaque pointers (the same calling convention as JNIEnv* and jclass).
extern "C" {

__attribute__((visibility("default"))) void Java_com_vantoro_Merrivale_RecordManager_audioPlayerDidFinishPlaying(
    void* /*env*/, void* /*cls*/) {
    audioPlayerDidFinishPlaying();
}

__attribute__((visibility("default"))) void
Java_com_vantoro_Merrivale_RecordManager_audioRecorderDidFinishRecording(void* /*env*/, void* /*cls*/) {
    audioRecorderDidFinishRecording();
}

}  // extern "C"

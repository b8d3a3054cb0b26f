#pragma once

// The live follow-read layer as the host's playback and recording callbacks drive it. The layer
// registers itself while it is on the stage and clears the registration when it leaves.
class FollowReadListener {
public:
    // Clears the page-turn lock and the listen lock.
    virtual void clearBusyLocks() = 0;
    // Advances the follow-read cycle.
    virtual void changeLionState() = 0;

protected:
    ~FollowReadListener() = default;
};

// Null: no follow-read layer is live.
void setFollowReadListener(FollowReadListener* listener);
FollowReadListener* followReadListener();

// Host entry points (native methods of com/vantoro/Merrivale/RecordManager), delivered on the
// drawing thread. Without a live follow-read layer both do nothing.
// A playback ended: clear the layer's locks, then advance its cycle.
void audioPlayerDidFinishPlaying();
// A recording ended: advance the cycle.
void audioRecorderDidFinishRecording();

#pragma once

#include <string>

#include "engine/base/ref.h"

// Gives the follow-read companion its voice and drives the host's recorder and player. One
// instance lives for the whole process.
class SKRecordManagerAndroid : public engine::Ref {
public:
    // Creates the instance on first use, then sets the change for the companion (`lion` or the cat).
    static SKRecordManagerAndroid* shareRecordManager(bool lion);
    // The instance, or null when it was never created.
    static SKRecordManagerAndroid* shareRecordManager();
    // Drops the instance (tests start from a process without one).
    static void resetShared();

    // The lion gets the light change (+1 semitone), the cat the strong one (+8 semitones).
    void setNeedChange(bool lion) { needChange_ = !lion; }
    bool needChange() const { return needChange_; }

    // Pitch-shifts the packaged sound `name` into "tempoutputwavfile.wav" in the writable directory
    // and has the host play that file. A failed change is logged; the host is asked to play anyway.
    void mackChangeSound(const std::string& name);
    // The host records the child, then calls audioRecorderDidFinishRecording.
    void startRecord();
    // The host stops any recording or playback at once.
    void foceExit();

private:
    SKRecordManagerAndroid() = default;

    bool needChange_ = false;
};

// Copies the packaged file `name` byte for byte to "tempwavfile.wav" in the writable directory and
// returns that path. A missing source gives an empty copy, and so does a copy that fails midway
// (it is logged); a copy that cannot be created, none.
std::string writetempWavSound(const std::string& name);
// Asks the host to play the WAV file at `path`; it calls audioPlayerDidFinishPlaying at the end.
void play(const std::string& path);

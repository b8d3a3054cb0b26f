#pragma once

#include <memory>
#include <string>

#include "engine/audio/mixer_audio_backend.h"

namespace desktop {

// Plays the host's voice files (PCM WAV) through the game's mixer, beside its effects and music,
// and tells when a playback has ended. Without a mixer (no sound device) a playback lasts as long
// as its file would play, in silence. Times are seconds of one steady clock. Drawing thread only.
class VoicePlayer {
public:
    // `mixer` null: silent playbacks only.
    explicit VoicePlayer(engine::MixerAudioBackend* mixer) : mixer_(mixer) {}
    ~VoicePlayer() { stop(); }
    VoicePlayer(const VoicePlayer&) = delete;
    VoicePlayer& operator=(const VoicePlayer&) = delete;

    // Starts playing `path` at time `now`, ending any playback under way without counting it as
    // ended. A file that cannot be read ends at once, after one log line.
    void play(const std::string& path, double now);
    // Stops the playback under way at once; it does not count as ended.
    void stop();
    // True once per playback: when it has ended by `now`.
    bool ended(double now);

private:
    engine::MixerAudioBackend* mixer_;
    std::shared_ptr<engine::Playback> playback_;  // the one heard
    bool active_ = false;
    double endsAt_ = 0;  // a silent playback's end
};

}  // namespace desktop

#pragma once

#include <string>

namespace desktop {

// Plays the host's voice files (PCM WAV) on an SDL audio device of its own, apart from the game's
// effects and music, and tells when a playback has ended. Without a device (none opens, or none is
// wanted) a playback lasts as long as its file would play, in silence. Times are seconds of one
// steady clock. Drawing thread only.
class VoicePlayer {
public:
    // `useDevice` false: silent playbacks only, SDL's audio is never started.
    explicit VoicePlayer(bool useDevice);
    ~VoicePlayer();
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
    // Opens a device for the file's format and queues all of it; false when no device opens.
    bool playOnDevice(const std::string& path);
    void closeDevice();

    bool audioStarted_ = false;
    bool deviceFailed_ = false;  // logged once; later playbacks are silent
    unsigned device_ = 0;
    bool active_ = false;
    double endsAt_ = 0;  // a silent playback's end
};

}  // namespace desktop

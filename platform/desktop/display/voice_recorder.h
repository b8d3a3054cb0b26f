#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Records the child's voice from the default capture device into a WAV file (16-bit mono,
// 22 050 Hz) of a fixed length. Without a capture device (none opens, or none is wanted) the
// recording takes as long and the file holds silence. Times are seconds of one steady clock.
// Drawing thread only: the captured sound is taken from SDL's queue when asked whether it ended.
class VoiceRecorder {
public:
    static constexpr int kSampleRate = 22050;

    // `useDevice` false: silent recordings only, SDL's audio is never started.
    VoiceRecorder(bool useDevice, double seconds);
    ~VoiceRecorder();
    VoiceRecorder(const VoiceRecorder&) = delete;
    VoiceRecorder& operator=(const VoiceRecorder&) = delete;

    // Starts recording into `path` at time `now`, stopping any recording under way first.
    void start(const std::string& path, double now);
    // Stops at once: what was heard so far is written, and it does not count as ended.
    void stop();
    // True once per recording: when it has its full length and its file is written.
    bool ended(double now);

private:
    void takeCaptured();
    // Writes the samples (a failure is logged) and closes the device.
    void finish();

    bool audioStarted_ = false;
    bool deviceFailed_ = false;  // logged once; later recordings are silent
    std::size_t length_;         // samples in a whole recording
    unsigned device_ = 0;
    bool active_ = false;
    double startedAt_ = 0;
    std::string path_;
    std::vector<std::int16_t> samples_;
};

}  // namespace desktop

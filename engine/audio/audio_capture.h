#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

// The mix of a run without a sound device, heard in game time: each game frame, the frame's share
// of samples (the rate divided by the frame rate, kept exact over the run) is rendered on the
// capture's own thread, so the same calls on the same frames always give the same samples. They can
// be kept in memory (tests) and written to a WAV file as they come.
class AudioCapture {
public:
    AudioCapture(std::shared_ptr<Mixer> mixer, double frameSeconds);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Writes the mix to a 16-bit stereo WAV file from now on; false (after one log line) when the
    // file cannot be made. The header's lengths are written when the capture ends.
    bool writeTo(const std::string& path);
    void keepSamples(bool keep) {
        wait();
        keep_ = keep;
    }

    // Renders one more frame's samples (on the capture's thread), hearing the calls made before it
    // and no later one; the drawing thread goes on.
    void advanceFrame();
    // Blocks until the frames asked for so far are rendered.
    void wait();

    // Valid after wait(): the samples kept (interleaved stereo) and the frames rendered so far.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::uint64_t framesRendered() const { return rendered_; }
    // The first sample frame of a game frame, counted from the capture's first.
    std::uint64_t firstFrameOf(std::uint64_t gameFrame) const;

private:
    void work();
    void finishFile();

    std::shared_ptr<Mixer> mixer_;
    double frameSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t framesAsked_ = 0;  // game frames
    std::uint64_t framesDone_ = 0;
    bool stopping_ = false;
    bool keep_ = false;
    std::vector<std::int16_t> samples_;
    std::vector<std::int16_t> block_;
    std::uint64_t rendered_ = 0;  // sample frames
    std::FILE* file_ = nullptr;
    std::string path_;
    std::uint64_t fileFrames_ = 0;
    std::thread thread_;
};

}  // namespace engine

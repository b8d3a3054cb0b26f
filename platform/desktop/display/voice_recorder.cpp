/*
 * Collects captured sound in samples_ until it holds length_ samples, then writes it out in one
 * go. start() opens the device, each ended() call drains SDL's queue and checks for completion,
 * and both ended() and stop() close through finish(). With no device the clock alone decides the
 * end, and the samples are filled in as zeros.
 */
#include "platform/desktop/display/voice_recorder.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <stdexcept>

#include "engine/base/log.h"
#include "voice/wav_file.h"

namespace desktop {
namespace {
// A capture device that stops delivering sound is given this long past the recording's length;
// then the rest is filled with silence.
constexpr double kStallSeconds = 1.0;
}  // namespace

// The length is fixed here as a sample count: 3.0 seconds at 22050 Hz make 66150 samples.
VoiceRecorder::VoiceRecorder(bool useDevice, double seconds)
    : length_(static_cast<std::size_t>(std::lround(seconds * kSampleRate))) {
    if (!useDevice) return;
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioStarted_)
        engine::log("voice recording: SDL's audio does not start (%s); recordings hold silence",
                    SDL_GetError());
}

VoiceRecorder::~VoiceRecorder() {
    // Comes before the subsystem is let go, as it may still have a device to drain and close.
    stop();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void VoiceRecorder::start(const std::string& path, double now) {
    stop();
    active_ = true;
    startedAt_ = now;
    path_ = path;
    samples_.clear();
    samples_.reserve(length_);
    if (!audioStarted_ || deviceFailed_) return;
    // Zeroed, so the callback is null; that is what makes SDL queue the sound for
    // SDL_DequeueAudio.
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, nullptr, 0);
    if (device_ == 0) {
        engine::log("voice recording: no capture device opens (%s); recordings hold silence", SDL_GetError());
        // active_ stays true, so this recording still runs its time in silence and ends normally.
        deviceFailed_ = true;
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void VoiceRecorder::takeCaptured() {
    if (device_ == 0) return;
    std::int16_t buffer[4096];
    while (samples_.size() < length_) {
        Uint32 bytes = SDL_DequeueAudio(device_, buffer, sizeof buffer);
        if (bytes == 0) break;
        // Drops whatever runs past the full length: with 65536 of 66150 samples held, a full
        // buffer of 4096 adds only 614.
        std::size_t count = std::min<std::size_t>(bytes / sizeof buffer[0], length_ - samples_.size());
        samples_.insert(samples_.end(), buffer, buffer + count);
    }
}

void VoiceRecorder::stop() {
    if (!active_) return;
    // Fetches what is still queued, since finish() closes the device. The result may be shorter
    // than length_, as nothing is padded here.
    takeCaptured();
    finish();
}

bool VoiceRecorder::ended(double now) {
    if (!active_) return false;
    takeCaptured();
    double elapsed = now - startedAt_;
    double seconds = static_cast<double>(length_) / kSampleRate;
    bool silent = device_ == 0;
    if (samples_.size() < length_) {
        // For a 3 s recording, silence ends at 3.0 s, while a device short of samples is given
        // until 4.0 s.
        if (silent ? elapsed < seconds : elapsed < seconds + kStallSeconds) return false;
        if (!silent) engine::log("voice recording: the capture device fell silent; the rest is silence");
        samples_.resize(length_, 0);
    }
    finish();
    return true;
}

void VoiceRecorder::finish() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    // Cleared before the write, so a file that cannot be written still ends the recording and is
    // not tried again.
    active_ = false;
    try {
        WavOutFile file(path_, kSampleRate, 16, 1);
        file.write(samples_.data(), static_cast<int>(samples_.size()));
    } catch (const std::runtime_error& error) {
        engine::log("voice recording: cannot write %s: %s", path_.c_str(), error.what());
    }
}

}  // namespace desktop

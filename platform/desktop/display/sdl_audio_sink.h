#pragma once

#include <memory>

#include "engine/audio/mixer.h"

namespace desktop {

// The window's speaker: SDL's audio device, opened for 16-bit stereo at the mixer's rate (SDL
// converts if the device wants another), whose callback pulls each buffer from the mixer on SDL's
// audio thread. The buffer is kBufferFrames long: at 48 kHz about 21 ms between a call and its sound.
class SdlAudioSink {
public:
    static constexpr int kBufferFrames = 1024;

    // Opens and starts the default device (`driver` names an SDL audio driver; "dummy" pulls in
    // real time without a sound card); null, after one log line, when none opens.
    static std::unique_ptr<SdlAudioSink> open(std::shared_ptr<engine::Mixer> mixer,
                                              const char* driver = nullptr);
    ~SdlAudioSink();
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    // The device's buffer, in frames, as SDL opened it.
    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioSink(std::shared_ptr<engine::Mixer> mixer) : mixer_(std::move(mixer)) {}
    static void pull(void* sink, unsigned char* stream, int length);

    std::shared_ptr<engine::Mixer> mixer_;
    unsigned device_ = 0;
    int bufferFrames_ = 0;
};

}  // namespace desktop

/*
 * Runs one voice playback at a time, heard or silent. play() tries the device first and otherwise
 * works out an end time from the file's duration; the owner then polls ended(). A non-zero device_
 * means the end is read from SDL's queue, zero that it is read from the clock.
 */
#include "platform/desktop/display/voice_player.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/base/log.h"
#include "platform/desktop/wav_duration.h"

namespace desktop {

VoicePlayer::VoicePlayer(bool useDevice) {
    if (!useDevice) return;
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioStarted_)
        engine::log("voice playback: SDL's audio does not start (%s); voices play silently", SDL_GetError());
}

VoicePlayer::~VoicePlayer() {
    closeDevice();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void VoicePlayer::play(const std::string& path, double now) {
    stop();
    active_ = true;
    // This end holds when playOnDevice() cannot load the file: device_ stays 0, so the next
    // ended() is true.
    endsAt_ = now;
    if (audioStarted_ && !deviceFailed_ && playOnDevice(path)) return;
    std::optional<double> seconds = wavDuration(path);
    if (!seconds)
        engine::log("voice playback: cannot read the WAV file %s; its playback ends at once", path.c_str());
    // A 2.5 s file started at 10.0 ends at 12.5, an unreadable one at 10.0.
    endsAt_ = now + seconds.value_or(0.0);
}

bool VoicePlayer::playOnDevice(const std::string& path) {
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &samples, &length)) {
        engine::log("voice playback: cannot read the WAV file %s (%s); its playback ends at once",
                    path.c_str(), SDL_GetError());
        return true;  // ends at once: endsAt_ is now
    }
    format.samples = 1024;  // the end is told within a short buffer of the last sample
    format.callback = nullptr;
    // With no format changes allowed, SDL converts for the hardware itself, so the samples can be
    // queued as loaded.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device_ == 0) {
        engine::log("voice playback: no audio device opens (%s); voices play silently", SDL_GetError());
        deviceFailed_ = true;
        SDL_FreeWAV(samples);
        return false;
    }
    SDL_QueueAudio(device_, samples, length);
    // SDL_QueueAudio has copied the samples, so they can go before any is heard; the device starts
    // paused.
    SDL_FreeWAV(samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void VoicePlayer::stop() {
    closeDevice();
    active_ = false;
}

void VoicePlayer::closeDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

bool VoicePlayer::ended(double now) {
    if (!active_) return false;
    bool done = device_ != 0 ? SDL_GetQueuedAudioSize(device_) == 0 : now >= endsAt_;
    // Clears active_, so the same end is not told twice.
    if (done) stop();
    return done;
}

}  // namespace desktop

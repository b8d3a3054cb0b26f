/*
 * Plays a mixer through an SDL audio device. `open` starts SDL's audio, opens the device at the
 * mixer's rate and lets it run; from then on SDL calls `pull` on its own thread for each buffer.
 */
#include "platform/desktop/display/sdl_audio_sink.h"

#include <SDL2/SDL.h>

#include "engine/base/log.h"

namespace desktop {

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(std::shared_ptr<engine::Mixer> mixer, const char* driver) {
    // The driver hint is forced only while SDL's audio starts and is reset right after.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        engine::log("audio: SDL's audio does not start: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(std::move(mixer)));
    SDL_AudioSpec want{}, have{};
    want.freq = sink->mixer_->sampleRate();
    want.format = AUDIO_S16SYS;
    want.channels = engine::kMixChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioSink::pull;
    want.userdata = sink.get();
    // The final 0 allows no format changes, so SDL converts where needed and `pull` gets the
    // format asked for.
    sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sink->device_ == 0) {
        engine::log("audio: no audio device opens: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    sink->bufferFrames_ = have.samples;
    // Devices open paused, so no callback runs before the fields above are set.
    SDL_PauseAudioDevice(sink->device_, 0);
    return sink;
}

SdlAudioSink::~SdlAudioSink() {
    SDL_CloseAudioDevice(device_);  // waits for a callback under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::pull(void* sink, unsigned char* stream, int length) {
    auto* self = static_cast<SdlAudioSink*>(sink);
    // `length` counts bytes: with two channels, 4096 bytes are 1024 frames.
    self->mixer_->render(reinterpret_cast<std::int16_t*>(stream),
                         static_cast<std::size_t>(length) / (sizeof(std::int16_t) * engine::kMixChannels));
}

}  // namespace desktop

#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Plays the game's sounds through SDL_mixer: an effect is decoded whole (WAV or MP3) and fired on a
// free mixer channel, the music is streamed from its file. File names resolve against the resources
// root; a missing file is reported as a missing asset and plays nothing. Drawing thread only:
// SDL_mixer mixes on its own audio thread, and none of its call-backs reach game code.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device (44.1 kHz stereo). `driver` names an SDL audio driver ("dummy" mixes
    // without a sound card); null lets SDL choose. Null, after one log line, when no device opens or
    // another backend is open (SDL_mixer has one device per process).
    static std::shared_ptr<SdlMixerAudioBackend> create(const char* driver = nullptr);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void preloadEffect(const std::string& file) override;
    // The id is the mixer channel's number plus one.
    unsigned playEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void stopAllEffects() override;
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;

    // What sounds now, and what is loaded.
    int playingEffectCount() const;
    bool isEffectPlaying(unsigned id) const;
    bool isEffectLoaded(const std::string& file) const { return effects_.count(file) > 0; }
    bool isMusicLoaded(const std::string& file) const { return tracks_.count(file) > 0; }
    bool isMusicPlaying() const;  // and not paused
    bool isMusicPaused() const;

private:
    SdlMixerAudioBackend() = default;
    // The loaded sound of a file, loading it when needed; null (after one log line) when it cannot.
    Mix_Chunk* effect(const std::string& file);
    _Mix_Music* track(const std::string& file);

    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, _Mix_Music*> tracks_;
    std::string playing_;  // the music last played, while it is loaded
};

}  // namespace engine

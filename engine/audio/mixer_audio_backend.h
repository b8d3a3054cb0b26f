#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/decode_pool.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"

namespace engine {

// The game's sounds through the engine's mixer. Effects are read and decoded whole, and music files
// read, on worker threads (the engine's decode pool), never on the drawing thread; a sound played
// before it is ready starts when it is. A file the package lacks is reported and plays nothing; one
// that does not decode logs one line and plays silence. Drawing thread only.
class MixerAudioBackend : public AudioBackend {
public:
    explicit MixerAudioBackend(std::shared_ptr<Mixer> mixer);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void stopAllEffects() override;
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;
    void waitForDecodes() override;

    // The host's voice: a WAV or MP3 file by its path (a recording in the writable folder), played
    // beside the game's sounds; the playback tells when it has ended. An unreadable file ends at once.
    std::shared_ptr<Playback> playVoiceFile(const std::string& path);
    void stopVoices() { mixer_->stopVoices(); }

    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }
    bool isEffectLoaded(const std::string& file) const { return effects_.count(file) > 0; }
    bool isMusicLoaded(const std::string& file) const { return tracks_.count(file) > 0; }

private:
    // The sound of a packaged file, its decode asked for the first time; null when the package
    // lacks it (reported).
    std::shared_ptr<Sound> effect(const std::string& file);
    std::shared_ptr<MusicTrack> track(const std::string& file);
    // Reads (a packaged file by name, or any file by path) and decodes on a worker.
    void decodeLater(std::shared_ptr<Sound> sound, bool byPath);

    std::shared_ptr<Mixer> mixer_;
    DecodePool pool_;
    std::map<std::string, std::shared_ptr<Sound>> effects_;
    std::map<std::string, std::shared_ptr<MusicTrack>> tracks_;
    std::string music_;  // the music last played
    unsigned nextId_ = 1;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

// The one audio player the game calls, e.g. `AudioPlayer::shared().playEffect("pubclick.mp3")`.
// It forwards every call to the installed backend; until one is installed that is a recording
// backend, so headless runs and tests hear nothing and lose no call. Drawing thread only.
class AudioPlayer {
public:
    static AudioPlayer& shared();

    // Installs the backend; null puts a fresh recording backend back.
    void setBackend(std::shared_ptr<AudioBackend> backend);
    const std::shared_ptr<AudioBackend>& backend() const { return backend_; }

    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    void stopAllEffects();
    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop = true);
    void pauseMusic();
    void resumeMusic();
    void stopMusic(bool releaseData = false);
    void waitForDecodes();

    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

private:
    AudioPlayer();
    std::shared_ptr<AudioBackend> backend_;
};

}  // namespace engine

#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

// Hands every call to two backends: the one heard (the mixer) and the one that records (a scripted
// run's event log). Effect ids are the heard backend's. A sound the package lacks goes to the
// recording one only, which reports it: each call of it shows as one missing sound, not two.
class AudioFanOut : public AudioBackend {
public:
    AudioFanOut(std::shared_ptr<AudioBackend> heard, std::shared_ptr<AudioBackend> recorded)
        : heard_(std::move(heard)), recorded_(std::move(recorded)) {}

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

private:
    // Whether the heard backend is given a call naming this file (an empty name plays nothing there).
    static bool forHeard(const std::string& file);

    std::shared_ptr<AudioBackend> heard_;
    std::shared_ptr<AudioBackend> recorded_;
};

}  // namespace engine

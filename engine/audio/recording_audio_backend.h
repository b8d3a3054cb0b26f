#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// One call made to an audio backend. `op` is the call's name ("preloadEffect", "playEffect",
// "unloadEffect", "stopAllEffects", "preloadMusic", "playMusic", "pauseMusic", "resumeMusic",
// "stopMusic"); `file` is its file argument, empty for calls without one; `loop` is playMusic's
// and `releaseData` stopMusic's argument.
struct AudioEvent {
    std::string op;
    std::string file;
    bool loop = false;
    bool releaseData = false;

    friend bool operator==(const AudioEvent& a, const AudioEvent& b) {
        return a.op == b.op && a.file == b.file && a.loop == b.loop && a.releaseData == b.releaseData;
    }
};

// The backend of tests and headless runs: nothing is heard. It records every call and keeps a
// small model of what would be playing: an effect counts as playing until the effects are
// stopped or it is unloaded. As on a device, a file the package lacks is reported and plays nothing.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };

    // Sees every call as it is recorded (the scripted runs' event log).
    using Observer = std::function<void(const AudioEvent& event)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void stopAllEffects() override;
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // The files of the effects playing, in the order they started.
    std::vector<std::string> playingEffects() const;
    bool isEffectLoaded(const std::string& file) const { return loadedEffects_.count(file) > 0; }
    bool isMusicLoaded(const std::string& file) const { return loadedMusic_.count(file) > 0; }
    MusicState musicState() const { return musicState_; }
    // The last music played, whatever its state now; empty before any.
    const std::string& music() const { return music_; }
    bool musicLoops() const { return musicLoops_; }

private:
    void record(AudioEvent event);
    // Records a call that names a file; true when that file is packaged.
    bool recordWithFile(AudioEvent event);

    Observer observer_;
    std::vector<AudioEvent> events_;
    std::set<std::string> loadedEffects_;
    std::vector<std::pair<unsigned, std::string>> playing_;
    unsigned nextEffectId_ = 1;
    std::set<std::string> loadedMusic_;
    MusicState musicState_ = MusicState::Stopped;
    std::string music_;
    bool musicLoops_ = false;
};

}  // namespace engine

/*
 * Turns each call into an event first and changes the model of loaded and playing sounds
 * afterwards, so an observer runs before the state reflects the call. Calls that name a file to
 * load or play go through recordWithFile, whose result decides whether the model changes at all.
 * The event is kept either way.
 */
#include "engine/audio/recording_audio_backend.h"

#include <algorithm>

namespace engine {

void RecordingAudioBackend::record(AudioEvent event) {
    events_.push_back(event);
    // The observer gets a reference into events_, which is good only until the next event is
    // added.
    if (observer_) observer_(events_.back());
}

// A call with a file is recorded, then an absent file is reported; only a packaged one loads or plays.
bool RecordingAudioBackend::recordWithFile(AudioEvent event) {
    // Copied first because the event is moved away on the next line.
    std::string file = event.file;
    record(std::move(event));
    return !file.empty() && soundIsPackaged(file);
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    if (recordWithFile({"preloadEffect", file})) loadedEffects_.insert(file);
}

unsigned RecordingAudioBackend::playEffect(const std::string& file) {
    if (!recordWithFile({"playEffect", file})) return 0;
    loadedEffects_.insert(file);
    // Ids start at 1, which leaves 0 to mean that nothing plays: the first effect returns 1, the
    // second 2.
    playing_.emplace_back(nextEffectId_, file);
    return nextEffectId_++;
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    record({"unloadEffect", file});
    loadedEffects_.erase(file);
    // One file may be playing several times; all its entries go.
    playing_.erase(
        std::remove_if(playing_.begin(), playing_.end(), [&](const auto& e) { return e.second == file; }),
        playing_.end());
}

void RecordingAudioBackend::stopAllEffects() {
    record({"stopAllEffects", ""});
    playing_.clear();
}

void RecordingAudioBackend::preloadMusic(const std::string& file) {
    if (recordWithFile({"preloadMusic", file})) loadedMusic_.insert(file);
}

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    // An empty or absent file leaves the current music and its state untouched.
    if (!recordWithFile({"playMusic", file, loop})) return;
    loadedMusic_.insert(file);
    music_ = file;
    musicLoops_ = loop;
    musicState_ = MusicState::Playing;
}

void RecordingAudioBackend::pauseMusic() {
    record({"pauseMusic", ""});
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void RecordingAudioBackend::resumeMusic() {
    record({"resumeMusic", ""});
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    record({"stopMusic", "", false, releaseData});
    // music_ keeps its name after a stop, so stopMusic(false) followed by stopMusic(true) still
    // drops the track.
    if (releaseData) loadedMusic_.erase(music_);
    musicState_ = MusicState::Stopped;
}

std::vector<std::string> RecordingAudioBackend::playingEffects() const {
    std::vector<std::string> files;
    for (const auto& effect : playing_) files.push_back(effect.second);
    return files;
}

}  // namespace engine

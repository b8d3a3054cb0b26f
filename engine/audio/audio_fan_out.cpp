/*
 * Forwards each audio call to both backends in turn, filtering the preload and play calls that
 * name a file by whether that file exists. Stops, pauses, unloads and waits go to both without a
 * check.
 */
#include "engine/audio/audio_fan_out.h"

#include "engine/assets/file_utils.h"

namespace engine {

bool AudioFanOut::forHeard(const std::string& file) {
    // The empty name is let through without asking the file utilities. Existence is looked up
    // again on each call; nothing is remembered here.
    return file.empty() || FileUtils::shared().isFileExist(file);
}

void AudioFanOut::preloadEffect(const std::string& file) {
    if (forHeard(file)) heard_->preloadEffect(file);
    recorded_->preloadEffect(file);
}

unsigned AudioFanOut::playEffect(const std::string& file) {
    // The recording backend's own id is dropped. The caller gets the heard one's, or 0 when the
    // file does not exist.
    recorded_->playEffect(file);
    return forHeard(file) ? heard_->playEffect(file) : 0;
}

void AudioFanOut::unloadEffect(const std::string& file) {
    heard_->unloadEffect(file);
    recorded_->unloadEffect(file);
}

void AudioFanOut::stopAllEffects() {
    heard_->stopAllEffects();
    recorded_->stopAllEffects();
}

void AudioFanOut::preloadMusic(const std::string& file) {
    if (forHeard(file)) heard_->preloadMusic(file);
    recorded_->preloadMusic(file);
}

void AudioFanOut::playMusic(const std::string& file, bool loop) {
    if (forHeard(file)) heard_->playMusic(file, loop);
    recorded_->playMusic(file, loop);
}

void AudioFanOut::pauseMusic() {
    heard_->pauseMusic();
    recorded_->pauseMusic();
}

void AudioFanOut::resumeMusic() {
    heard_->resumeMusic();
    recorded_->resumeMusic();
}

void AudioFanOut::stopMusic(bool releaseData) {
    heard_->stopMusic(releaseData);
    recorded_->stopMusic(releaseData);
}

void AudioFanOut::waitForDecodes() {
    heard_->waitForDecodes();
    recorded_->waitForDecodes();
}

}  // namespace engine

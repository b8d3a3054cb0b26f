/*
 * Repeats each call of the audio player on two backends, `heard_` and `recorded_`, so that both go
 * through the same effects and music. Neither pointer is tested, so both must be set before the
 * first call.
 */
#include "platform/desktop/display/audio_fan_out.h"

namespace desktop {

void AudioFanOut::preloadEffect(const std::string& file) {
    heard_->preloadEffect(file);
    recorded_->preloadEffect(file);
}

// `heard_` comes last here because its number is the one returned; the number from `recorded_` is
// dropped.
unsigned AudioFanOut::playEffect(const std::string& file) {
    recorded_->playEffect(file);
    return heard_->playEffect(file);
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
    heard_->preloadMusic(file);
    recorded_->preloadMusic(file);
}

void AudioFanOut::playMusic(const std::string& file, bool loop) {
    heard_->playMusic(file, loop);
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

}  // namespace desktop

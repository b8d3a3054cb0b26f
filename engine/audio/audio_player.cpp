/*
 * Passes each call straight to whichever backend is installed, with the pointer kept non-null so
 * that no forwarding method has to check it.
 */
#include "engine/audio/audio_player.h"

#include "engine/audio/recording_audio_backend.h"

namespace engine {

AudioPlayer::AudioPlayer() {
    setBackend(nullptr);
}

AudioPlayer& AudioPlayer::shared() {
    // Allocated once and never deleted, so code that runs while the program's statics are being
    // destroyed can still call it.
    static AudioPlayer* player = new AudioPlayer;
    return *player;
}

void AudioPlayer::setBackend(std::shared_ptr<AudioBackend> backend) {
    // The player lets go of the previous backend without stopping it first; whatever that backend
    // was playing is not carried over to the new one.
    backend_ = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
}

void AudioPlayer::preloadEffect(const std::string& file) {
    backend_->preloadEffect(file);
}

unsigned AudioPlayer::playEffect(const std::string& file) {
    return backend_->playEffect(file);
}

void AudioPlayer::unloadEffect(const std::string& file) {
    backend_->unloadEffect(file);
}

void AudioPlayer::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioPlayer::preloadMusic(const std::string& file) {
    backend_->preloadMusic(file);
}

void AudioPlayer::playMusic(const std::string& file, bool loop) {
    backend_->playMusic(file, loop);
}

void AudioPlayer::pauseMusic() {
    backend_->pauseMusic();
}

void AudioPlayer::resumeMusic() {
    backend_->resumeMusic();
}

void AudioPlayer::stopMusic(bool releaseData) {
    backend_->stopMusic(releaseData);
}

void AudioPlayer::waitForDecodes() {
    backend_->waitForDecodes();
}

}  // namespace engine

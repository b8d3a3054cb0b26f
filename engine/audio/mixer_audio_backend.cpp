/*
 * Keeps one shared Sound or MusicTrack for each file name and passes it to the mixer at once,
 * while a pool job fills it in. The mixer watches the object's state, so playing never waits for a
 * decode. The maps, the id counter and the last music's name are used only by the calling thread;
 * the jobs work on the shared objects and leave the backend's members alone.
 */
#include "engine/audio/mixer_audio_backend.h"

#include "engine/assets/file_utils.h"
#include "engine/audio/sound_stream.h"
#include "engine/base/log.h"

namespace engine {

MixerAudioBackend::MixerAudioBackend(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

MixerAudioBackend::~MixerAudioBackend() {
    pool_.waitUntilIdle();
    pool_.shutdown();
}

void MixerAudioBackend::waitForDecodes() {
    pool_.waitUntilIdle();
}

void MixerAudioBackend::decodeLater(std::shared_ptr<Sound> sound, bool byPath) {
    const int rate = mixer_->sampleRate();
    // The job holds its own reference to the sound and a copy of the rate, so unloading the effect
    // meanwhile does not pull the sound from under it.
    pool_.run([sound, byPath, rate] {
        // A packaged file comes through the file utilities (which log one it cannot read); the host's
        // voice is a file of the writable folder.
        std::vector<std::uint8_t> bytes;
        if (!byPath) {
            bytes = FileUtils::shared().getFileData(sound->name());
        } else if (!FileUtils::readWholeFile(sound->name(), bytes)) {
            log("audio: cannot read %s", sound->name().c_str());
            sound->setFailed();
            return;
        }
        std::vector<std::int16_t> samples;
        std::string error;
        bool truncated = false;
        if (!decodeSound(std::move(bytes), rate, samples, error, truncated)) {
            log("audio: cannot decode sound %s: %s", sound->name().c_str(), error.c_str());
            sound->setFailed();
            return;
        }
        if (truncated)
            log("audio: %s is too long; it plays its first %zu seconds", sound->name().c_str(),
                samples.size() / kMixChannels / static_cast<std::size_t>(rate));
        sound->setSamples(std::move(samples));
    });
}

std::shared_ptr<Sound> MixerAudioBackend::effect(const std::string& file) {
    auto found = effects_.find(file);
    if (found != effects_.end()) return found->second;
    // A missing file is not remembered, so each later request checks the package again.
    if (!soundIsPackaged(file)) return nullptr;
    auto sound = std::make_shared<Sound>(file);
    decodeLater(sound, false);
    // Stored before the decode ends, so further plays share the same job. A sound that fails stays
    // here too and is not decoded again until it is unloaded.
    effects_.emplace(file, sound);
    return sound;
}

std::shared_ptr<MusicTrack> MixerAudioBackend::track(const std::string& file) {
    auto found = tracks_.find(file);
    if (found != tracks_.end()) return found->second;
    if (!soundIsPackaged(file)) return nullptr;
    auto music = std::make_shared<MusicTrack>(file);
    pool_.run([music] {
        // Opening decodes the first frame: a file that is no sound is told now, not when it plays.
        std::string error;
        auto shared =
            std::make_shared<const std::vector<std::uint8_t>>(FileUtils::shared().getFileData(music->name()));
        // This stream is only a test and is closed at once. The track keeps the undecoded bytes,
        // and the mixer opens its own stream over them for playing.
        if (!SoundStream::open(shared, error)) {
            log("audio: cannot decode music %s: %s", music->name().c_str(), error.c_str());
            music->setFailed();
            return;
        }
        music->setBytes(std::move(shared));
    });
    tracks_.emplace(file, music);
    return music;
}

void MixerAudioBackend::preloadEffect(const std::string& file) {
    if (!file.empty()) effect(file);
}

unsigned MixerAudioBackend::playEffect(const std::string& file) {
    std::shared_ptr<Sound> sound = file.empty() ? nullptr : effect(file);
    // 0 means nothing was played; real ids start at 1.
    if (!sound) return 0;
    mixer_->playEffect(nextId_, sound);
    return nextId_++;
}

void MixerAudioBackend::unloadEffect(const std::string& file) {
    auto found = effects_.find(file);
    if (found == effects_.end()) return;
    // The mixer finds the effects to stop by this same Sound object, so it must be sent before the
    // map lets go of it. A later play decodes the file afresh.
    mixer_->stopEffectsOf(found->second);
    effects_.erase(found);
}

void MixerAudioBackend::stopAllEffects() {
    mixer_->stopAllEffects();
}

void MixerAudioBackend::preloadMusic(const std::string& file) {
    if (!file.empty()) track(file);
}

void MixerAudioBackend::playMusic(const std::string& file, bool loop) {
    std::shared_ptr<MusicTrack> music = file.empty() ? nullptr : track(file);
    // An empty name or a missing file leaves the current music playing and its name unchanged.
    if (!music) return;
    mixer_->playMusic(music, loop);
    music_ = file;
}

void MixerAudioBackend::pauseMusic() {
    mixer_->pauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    mixer_->resumeMusic();
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    mixer_->stopMusic();
    // Only the track last played is released; others that were preloaded stay. After a stop
    // without release the name is kept, so a later stop with release still frees it.
    if (releaseData && !music_.empty()) tracks_.erase(music_);
    if (releaseData) music_.clear();
}

std::shared_ptr<Playback> MixerAudioBackend::playVoiceFile(const std::string& path) {
    auto playback = std::make_shared<Playback>();
    // Not kept in a map, so a file recorded again at the same path is read anew each time.
    auto sound = std::make_shared<Sound>(path);
    decodeLater(sound, true);
    mixer_->playVoice(sound, playback);
    return playback;
}

}  // namespace engine

/*
 * Loads sounds on demand into two caches keyed by the file name as given, and plays them through
 * SDL_mixer's process-wide device. The play and preload calls share effect() and track(), which
 * return the cached sound or resolve, decode and store it. create() must succeed before anything
 * else can run, and the destructor undoes its steps in reverse. The caches own their chunks and
 * tracks, so a sound is freed exactly where its entry is dropped.
 */
#include "engine/audio/sdl/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

// True from the moment create() claims the device until a failed start or the destructor gives it
// back.
std::atomic<bool> deviceOpen{false};

// The full path of a sound file, or empty (reported) when the package lacks it.
std::string soundPath(const std::string& file) {
    return soundIsPackaged(file) ? FileUtils::shared().fullPathForFilename(file) : std::string();
}

}  // namespace

std::shared_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::create(const char* driver) {
    // exchange tests and claims in one step, so of two threads calling at once only one goes on.
    // Each failure return below has to clear the flag, or no later create() could succeed.
    if (deviceOpen.exchange(true)) {
        log("audio: SDL_mixer is already open in this process");
        return nullptr;
    }
    // Override priority makes the caller's driver win over the environment variable. The hint is
    // reset right after the start, so the choice does not leak into later audio starts.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    // Keeps SDL from installing its own handlers for interrupt and terminate signals, which would
    // turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        log("audio: SDL's audio does not start: %s", SDL_GetError());
        deviceOpen = false;
        return nullptr;
    }
    // Not fatal: the device still opens and WAV files still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("audio: SDL_mixer has no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no audio device opens: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    Mix_AllocateChannels(kFirstChannels);
    return std::shared_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before the sounds are freed, and they are freed while the mixer is still
    // open. The flag is cleared last, so a new backend cannot open the device until this one has
    // closed it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
    for (auto& [file, music] : tracks_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* SdlMixerAudioBackend::effect(const std::string& file) {
    auto found = effects_.find(file);
    if (found != effects_.end()) return found->second;
    std::string path = soundPath(file);
    if (path.empty()) return nullptr;
    // A failure is not cached, so each later request tries the file again and logs again.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("audio: cannot decode effect %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    effects_[file] = chunk;
    return chunk;
}

Mix_Music* SdlMixerAudioBackend::track(const std::string& file) {
    auto found = tracks_.find(file);
    if (found != tracks_.end()) return found->second;
    std::string path = soundPath(file);
    if (path.empty()) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("audio: cannot decode music %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    tracks_[file] = music;
    return music;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file) {
    if (!file.empty()) effect(file);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& file) {
    Mix_Chunk* chunk = file.empty() ? nullptr : effect(file);
    if (!chunk) return 0;
    // Channel -1 asks for the first free one; 0 means no repeats after the first play.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    // Every channel busy: open more, up to a bound, rather than drop the effect.
    for (int channels = Mix_AllocateChannels(-1); channel < 0 && channels < kMostChannels;) {
        // With all 16 channels busy this makes 32, and the effect lands on channel 16, giving id
        // 17. Further doublings go through 64 and 128 to 256, where the loop ends.
        channels = Mix_AllocateChannels(channels * 2);
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    if (channel < 0) {
        log("audio: no free channel for %s: %s", file.c_str(), Mix_GetError());
        return 0;
    }
    // Channel 0 is a real channel, so the shift by one keeps 0 free for failure.
    return static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    auto found = effects_.find(file);
    if (found == effects_.end()) return;
    Mix_FreeChunk(found->second);  // halts the channels playing it first
    effects_.erase(found);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::preloadMusic(const std::string& file) {
    if (!file.empty()) track(file);
}

void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* music = file.empty() ? nullptr : track(file);
    if (!music) return;
    // -1 repeats until the music is stopped; 1 plays it through once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("audio: cannot play music %s: %s", file.c_str(), Mix_GetError());
        return;
    }
    // Set only once the music has started, since stopMusic uses this name to find the track to
    // free.
    playing_ = file;
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // A stop without release keeps the name, so a later stopMusic(true) can still free the track.
    if (!releaseData || playing_.empty()) return;
    auto found = tracks_.find(playing_);
    if (found != tracks_.end()) {
        Mix_FreeMusic(found->second);
        tracks_.erase(found);
    }
    playing_.clear();
}

int SdlMixerAudioBackend::playingEffectCount() const {
    return Mix_Playing(-1);
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    // Id 0 must be turned away first: it would become channel -1, which asks about all channels
    // together. Channels are reused, so an old id answers for whatever effect plays on that
    // channel now.
    return id > 0 && static_cast<int>(id) <= Mix_AllocateChannels(-1) &&
           Mix_Playing(static_cast<int>(id) - 1) != 0;
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // SDL_mixer counts paused music as playing, so both questions are needed to tell the two
    // states apart.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

bool SdlMixerAudioBackend::isMusicPaused() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
}

}  // namespace engine

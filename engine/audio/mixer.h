#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/sound.h"

namespace engine {

class Resampler;
class SoundStream;

// Tells the one who played a sound when it has stopped sounding (played out, stopped or cut off).
class Playback {
public:
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    void end() { ended_.store(true, std::memory_order_release); }

private:
    std::atomic<bool> ended_{false};
};

// Mixes every playing sound into one stereo 16-bit stream at one rate: up to kEffectVoices effects
// at once, the host's voices beside them, and one music track decoded as it plays. The drawing thread
// asks for changes; they reach the audio thread as commands through a briefly locked queue, applied at
// the start of the next block that thread renders, so it never waits for a frame and a frame never
// waits for it. The sum of the voices saturates at full scale instead of wrapping around.
class Mixer {
public:
    static constexpr int kEffectVoices = 16;

    explicit Mixer(int sampleRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // The drawing thread's side. An effect waits for its sound to be decoded and then plays once;
    // beyond kEffectVoices the oldest effect stops for it (logged the first time).
    void playEffect(unsigned id, std::shared_ptr<const Sound> sound);
    void stopEffectsOf(std::shared_ptr<const Sound> sound);
    void stopAllEffects();
    // A voice the host plays (apart from the effects: never cut off by them nor stopped with them).
    void playVoice(std::shared_ptr<const Sound> sound, std::shared_ptr<Playback> playback);
    void stopVoices();
    // Replaces any music; it starts once its track is loaded.
    void playMusic(std::shared_ptr<const MusicTrack> track, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();

    // The audio thread's side: the next `frames` frames of the mix.
    void render(std::int16_t* out, std::size_t frames);

    // From the first call on, each render applies only the commands sent before the next call not yet
    // rendered, so a capture that renders a game frame on its own thread hears exactly the calls made
    // up to that frame, whatever the drawing thread sends meanwhile.
    void markCommands();

    // How many effects were cut off for a newer one so far.
    unsigned effectsStolen() const { return stolen_.load(); }

private:
    struct Command;
    struct Voice {
        unsigned id = 0;
        std::shared_ptr<const Sound> sound;
        std::shared_ptr<Playback> playback;
        std::size_t position = 0;
    };
    struct Music;

    void send(Command command);
    void apply(Command& command);
    void mixVoices(std::vector<Voice>& voices, std::int32_t* sum, std::size_t frames);
    void mixMusic(std::int32_t* sum, std::size_t frames);
    static void endAll(std::vector<Voice>& voices);

    const int sampleRate_;
    std::mutex commandsMutex_;
    std::vector<Command> commands_;
    bool marking_ = false;
    std::deque<std::size_t> marks_;  // while marking: how many of `commands_` each next render applies

    // Owned by the audio thread.
    std::vector<Command> applying_;
    std::vector<Voice> effects_;  // in the order they started
    std::vector<Voice> voices_;
    std::unique_ptr<Music> music_;
    std::vector<std::int32_t> sum_;
    std::atomic<unsigned> stolen_{0};
};

}  // namespace engine

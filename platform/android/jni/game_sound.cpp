// The sound natives of com.vantoro.Merrivale.MerrivaleEngine and the mixer they pull from.
#include "game_sound.h"

#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/audio_player.h"
#include "engine/audio/mixer.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/base/log.h"

namespace {

constexpr int kDefaultRate = 48000;
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;
// renderAudio fills the host's buffer this many frames at a time, so a buffer of any length costs
// the library no memory of its size.
constexpr std::size_t kChunkFrames = 1024;

// The lock is held only to read or change these fields, never while mixing or decoding, so the
// drawing thread and the audio thread never wait for each other's work.
struct GameSound {
    std::mutex mutex;
    int rate = kDefaultRate;
    bool started = false;
    bool ended = false;
    std::shared_ptr<engine::Mixer> mixer;  // from the start to the end of the game
    // Held through each renderAudio: the mixer renders for one audio thread at a time.
    std::mutex rendering;
    bool toldNull = false;  // guarded by `rendering`, as is the next
    bool toldOdd = false;
};

GameSound& sound() {
    static auto* state = new GameSound;
    return *state;
}

// Writes `frames` frames from the mixer, or silence without one, into the start of `buffer`.
void fill(JNIEnv* env, jshortArray buffer, std::size_t frames, engine::Mixer* mixer) {
    std::int16_t chunk[kChunkFrames * engine::kMixChannels] = {};
    jsize at = 0;
    while (frames > 0) {
        std::size_t count = std::min(frames, kChunkFrames);
        if (mixer) mixer->render(chunk, count);
        jsize samples = static_cast<jsize>(count * engine::kMixChannels);
        env->SetShortArrayRegion(buffer, at, samples, chunk);
        at += samples;
        frames -= count;
    }
}

}  // namespace

void startGameSound() {
    GameSound& s = sound();
    int rate = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.started) return;
        s.started = true;
        rate = s.rate;
    }
    auto mixer = std::make_shared<engine::Mixer>(rate);
    engine::AudioPlayer::shared().setBackend(std::make_shared<engine::MixerAudioBackend>(mixer));
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mixer = std::move(mixer);
}

// From here renderAudio gets silence. The backend goes (its decodes finish, its sounds are freed);
// the mixer goes with it, or, when the audio thread is rendering, at the end of that render, which
// holds it.
void endGameSound() {
    GameSound& s = sound();
    std::shared_ptr<engine::Mixer> mixer;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.ended) return;
        s.ended = true;
        s.started = true;  // no later start
        mixer.swap(s.mixer);
    }
    engine::AudioPlayer::shared().setBackend(nullptr);
}

extern "C" {

// Before the first surface: the rate the host's audio track plays at.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_setAudioRate(JNIEnv*, jclass, jint hz) {
    GameSound& s = sound();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.started) {
        engine::log("setAudioRate(%d) after the game started: the sound stays at %d Hz", hz, s.rate);
    } else if (hz < kLowestRate || hz > kHighestRate) {
        engine::log("setAudioRate(%d) is outside %d..%d Hz: the sound stays at %d Hz", hz, kLowestRate,
                    kHighestRate, s.rate);
    } else {
        s.rate = hz;
    }
}

JNIEXPORT jint JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_audioRate(JNIEnv*, jclass) {
    GameSound& s = sound();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.rate;
}

// Fills the buffer with the next frames of the mix (interleaved stereo); false once the game has
// ended. A null buffer is left alone, and an odd one ends with a silent sample (each logged once).
JNIEXPORT jboolean JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_renderAudio(JNIEnv* env, jclass,
                                                                                  jshortArray buffer) {
    GameSound& s = sound();
    std::lock_guard<std::mutex> rendering(s.rendering);
    std::shared_ptr<engine::Mixer> mixer;
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        mixer = s.mixer;
        ended = s.ended;
    }
    if (!buffer) {
        if (!s.toldNull) engine::log("renderAudio: the buffer is null; nothing is written");
        s.toldNull = true;
        return ended ? JNI_FALSE : JNI_TRUE;
    }
    jsize length = env->GetArrayLength(buffer);
    std::size_t frames = static_cast<std::size_t>(length) / engine::kMixChannels;
    fill(env, buffer, frames, mixer.get());
    if (length % engine::kMixChannels != 0) {
        if (!s.toldOdd)
            engine::log(
                "renderAudio: the buffer's length %d is odd, not whole stereo frames; its last sample is "
                "silent",
                static_cast<int>(length));
        s.toldOdd = true;
        const jshort silence = 0;
        env->SetShortArrayRegion(buffer, length - 1, 1, &silence);
    }
    return ended ? JNI_FALSE : JNI_TRUE;
}

}  // extern "C"

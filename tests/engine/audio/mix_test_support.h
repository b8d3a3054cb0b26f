#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/audio/audio_capture.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/base/log.h"
#include "voice/voice_test_support.h"

// What the mixer tests hear: sounds made by the tests themselves, played through the real mixer and
// captured in game time, frame by frame, as a headless run captures them.
namespace mixtest {

// The test signal: a chirp from 300 Hz to 3 kHz in 0.4 s under a Hann window, at half of full scale.
// The MP3 fixtures in tests/fixtures/audio hold the same chirp (their make.py), the right channel of
// a stereo one at minus half of the left.
constexpr double kChirpSeconds = 0.4;
inline double chirp(double t) {
    if (t < 0 || t >= kChirpSeconds) return 0.0;
    double window = std::pow(std::sin(M_PI * t / kChirpSeconds), 2);
    return 0.5 * window * std::sin(2 * M_PI * (300.0 * t + 2700.0 * t * t / (2 * kChirpSeconds)));
}
inline double chirpRight(double t) {
    return -0.5 * chirp(t);
}

inline std::string fixture(const std::string& name) {
    return voicetest::readFile(MERRIVALE_SOURCE_DIR "/tests/fixtures/audio/" + name);
}

// A PCM WAV file of the chirp: `bits` 8, 16, 24 or 32 integer, or 32 or 64 float.
inline std::string chirpWav(unsigned rate, unsigned channels, unsigned bits, bool floating) {
    using voicetest::le16;
    using voicetest::le32;
    std::string data;
    auto frames = static_cast<std::size_t>(kChirpSeconds * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            double t = double(i) / rate, v = c == 0 ? chirp(t) : chirpRight(t);
            if (floating && bits == 32) {
                float f = float(v);
                data.append(reinterpret_cast<const char*>(&f), 4);
            } else if (floating) {
                data.append(reinterpret_cast<const char*>(&v), 8);
            } else if (bits == 8) {
                data += char(std::lround(v * 127) + 128);
            } else {
                auto q = std::int64_t(std::llround(v * (std::pow(2.0, bits - 1) - 1)));
                for (unsigned b = 0; b < bits / 8; ++b) data += char((q >> (8 * b)) & 0xFF);
            }
        }
    }
    unsigned block = bits / 8 * channels;
    std::string format = le16(floating ? 3 : 1) + le16(std::uint16_t(channels)) + le32(rate) +
                         le32(rate * block) + le16(std::uint16_t(block)) + le16(std::uint16_t(bits));
    return voicetest::riff(voicetest::chunk("fmt ", format) + voicetest::chunk("data", data));
}

// A mono 16-bit WAV holding one value for `seconds`.
inline std::string constantWav(std::int16_t value, double seconds, unsigned rate = 48000) {
    return voicetest::wav16(1, rate, std::vector<std::int16_t>(std::size_t(seconds * rate), value));
}

// A fresh mixer at `rate` with its backend and a capture that keeps every sample, sounds packaged
// in a scratch resources folder, missing assets noted as "kind:name".
class MixRun {
public:
    explicit MixRun(int rate = 48000)
        : mixer_(std::make_shared<engine::Mixer>(rate)), audio_(mixer_), capture_(mixer_, 1.0 / 60) {
        capture_.keepSamples(true);
        engine::FileUtils::shared().setResourceRoot(resources_.path());
        engine::setMissingAssetHook([this](const char* kind, const std::string& name) {
            missing.push_back(std::string(kind) + ":" + name);
        });
    }
    ~MixRun() {
        engine::setMissingAssetHook(nullptr);
        engine::FileUtils::shared().reset();
    }

    void put(const std::string& name, const std::string& bytes) {
        voicetest::writeFile(resources_.file(name), bytes);
    }
    std::string path(const std::string& name) const { return resources_.file(name); }

    engine::MixerAudioBackend& audio() { return audio_; }
    engine::Mixer& mixer() { return *mixer_; }
    // Game frames: the calls made before a frame are heard from its first sample, as in a run.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            audio_.waitForDecodes();
            capture_.advanceFrame();
            capture_.wait();
            engine::deliverHeldLogLines();
            ++frame_;
        }
    }
    int frame() const { return frame_; }
    std::size_t sampleOfFrame(int frame) const {
        return std::size_t(capture_.firstFrameOf(std::uint64_t(frame)));
    }
    // One channel (0 left, 1 right) of everything captured.
    std::vector<double> channel(int c) const {
        const std::vector<std::int16_t>& all = capture_.samples();
        std::vector<double> out(all.size() / 2);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = all[2 * i + std::size_t(c)];
        return out;
    }
    const std::vector<std::int16_t>& samples() const { return capture_.samples(); }
    int rate() const { return mixer_->sampleRate(); }

    std::vector<std::string> missing;

private:
    voicetest::TempDir resources_;
    std::shared_ptr<engine::Mixer> mixer_;
    engine::MixerAudioBackend audio_;
    engine::AudioCapture capture_;
    int frame_ = 0;
};

// The reference: a function of time at `rate`, in 16-bit units, `seconds` long.
template <typename Signal>
std::vector<double> sampled(Signal signal, int rate, double seconds) {
    std::vector<double> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = signal(double(i) / rate) * 32767.0;
    return out;
}

// The lag in [from, to] where `reference` matches `heard` best (cross-correlation peak).
inline std::size_t bestLag(const std::vector<double>& heard, const std::vector<double>& reference,
                           std::size_t from, std::size_t to) {
    std::size_t best = from;
    double bestScore = -1e300;
    for (std::size_t lag = from; lag <= to && lag + reference.size() <= heard.size(); ++lag) {
        double score = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) score += heard[lag + i] * reference[i];
        if (score > bestScore) bestScore = score, best = lag;
    }
    return best;
}

inline double rms(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < x.size(); ++i) sum += x[i] * x[i];
    return std::sqrt(sum / double(count));
}

inline double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

// The amplitude of one frequency in x[from, from + count) (Goertzel).
inline double toneLevel(const std::vector<double>& x, std::size_t from, std::size_t count, double frequency,
                        int rate) {
    double w = 2 * M_PI * frequency / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        double s = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(count);
}

}  // namespace mixtest

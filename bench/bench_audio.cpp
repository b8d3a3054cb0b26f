// The mixer's costs. Mixing 16 playing effects into 10 ms of 48 kHz stereo (what the audio thread
// does every 10 ms), against copying the same bytes the voices hold for those 10 ms, and as a share
// of one core; a looping music track decoded and converted as it plays, the same way; and decoding a
// three-second packaged MP3 word whole on a worker, against the word's own length. Prints the
// medians and their ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/median_report.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_stream.h"
#include "engine/base/log.h"

namespace {

// Registers four benchmarks, runs them through a shared reporter and turns the medians into
// ratios. Each body builds its input and mixer before the timed loop, so the loop covers only
// rendering, copying or decoding. The names given at registration are also the keys main uses to
// look up the medians, so the two must change together. decodeWord additionally passes its word's
// length to main through a counter.
constexpr int kRate = 48000;
// 480 frames; a stereo buffer for them holds twice as many samples, hence the * 2 at each
// allocation.
constexpr std::size_t kTenMs = kRate / 100;
constexpr int kVoices = 16;
constexpr const char* kWord = MERRIVALE_SOURCE_DIR "/Resources/titlefollowme.mp3";
constexpr const char* kMusic = MERRIVALE_SOURCE_DIR "/Resources/s87backgroundmusic.mp3";

// Returns an empty vector when the file cannot be opened; a read error ends the loop just as the
// end of the file does.
std::vector<std::uint8_t> readFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::uint8_t chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// 30 s of noise-like stereo frames, decoded already, as a preloaded effect is.
std::shared_ptr<engine::Sound> longEffect() {
    auto sound = std::make_shared<engine::Sound>("noise");
    std::vector<std::int16_t> samples(std::size_t(30) * kRate * 2);
    std::uint32_t x = 1;
    // The shift keeps the top 12 bits, 0 to 4095, so samples lie in -2048 to 2047. Sixteen of them
    // sum to between -32768 and 32752, which still fits 16 bits.
    for (std::int16_t& s : samples) s = std::int16_t((x = x * 1664525u + 1013904223u) >> 20) - 2048;
    sound->setSamples(std::move(samples));
    return sound;
}

void mix16Voices(benchmark::State& state) {
    static const std::shared_ptr<engine::Sound> sound = longEffect();
    engine::Mixer mixer(kRate);
    std::vector<std::int16_t> out(kTenMs * 2);
    std::size_t blocks = 0;
    for (auto _ : state) {
        // 30 s is 3000 blocks, so a restart every 2900 leaves a second to spare. The first pass
        // also enters here, which is what starts the voices.
        if (blocks++ % 2900 == 0) {  // before the 30 s run out
            state.PauseTiming();
            mixer.stopAllEffects();
            for (unsigned id = 1; id <= kVoices; ++id) mixer.playEffect(id, sound);
            state.ResumeTiming();
        }
        mixer.render(out.data(), kTenMs);
        benchmark::DoNotOptimize(out.data());
    }
}

void copySameBytes(benchmark::State& state) {
    static const std::shared_ptr<engine::Sound> sound = longEffect();
    std::vector<std::int16_t> out(kVoices * kTenMs * 2);
    std::size_t at = 0;
    for (auto _ : state) {
        // Each pass copies 15360 samples from the next stretch of the 2880000. After 187 copies a
        // whole stretch no longer fits, so the position returns to 0 rather than reading past the
        // end.
        if (at + out.size() > sound->samples().size()) at = 0;
        std::memcpy(out.data(), sound->samples().data() + at, out.size() * sizeof(std::int16_t));
        at += out.size();
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
}

void streamMusic(benchmark::State& state) {
    static const std::vector<std::uint8_t> bytes = readFile(kMusic);
    auto track = std::make_shared<engine::MusicTrack>("music");
    track->setBytes(std::make_shared<const std::vector<std::uint8_t>>(bytes));
    engine::Mixer mixer(kRate);
    mixer.playMusic(track, true);
    std::vector<std::int16_t> out(kTenMs * 2);
    for (auto _ : state) {
        mixer.render(out.data(), kTenMs);
        benchmark::DoNotOptimize(out.data());
    }
}

void decodeWord(benchmark::State& state) {
    static const std::vector<std::uint8_t> bytes = readFile(kWord);
    std::vector<std::int16_t> samples;
    for (auto _ : state) {
        std::string error;
        bool truncated = false;
        if (!engine::decodeSound(bytes, kRate, samples, error, truncated)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(samples.data());
    }
    // Two samples make a frame, so 288000 samples are 144000 frames, or 3 s.
    state.counters["seconds"] = double(samples.size() / 2) / kRate;
}

}  // namespace

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    for (auto [name, run] : {std::pair{"mix16Voices", mix16Voices}, std::pair{"copySameBytes", copySameBytes},
                             std::pair{"streamMusic", streamMusic}, std::pair{"decodeWord", decodeWord}}) {
        // Every repetition runs for at least 0.2 s, and an odd count makes the median one measured
        // value, the sixth of eleven.
        benchmark::RegisterBenchmark(name, run)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.2)
            ->Repetitions(11)
            ->ReportAggregatesOnly(true);
    }
    bench::MedianReporter reporter;
    bench::runInterleaved(argc, argv, reporter);

    const auto& m = reporter.medians;
    // A name without a median would make at() throw, so each line is printed only when its
    // benchmarks have one.
    if (m.count("mix16Voices") && m.count("copySameBytes"))
        std::printf(
            "16 voices into 10 ms at 48 kHz: %.2f us = %.3f %% of one core; copying their bytes %.2f us; "
            "mix / copy %.2f\n",
            m.at("mix16Voices"), m.at("mix16Voices") / 100.0, m.at("copySameBytes"),
            m.at("mix16Voices") / m.at("copySameBytes"));
    // 10 ms is 10000 us, so dividing microseconds by 100 gives the percentage: 50 us is 0.5 %.
    if (m.count("streamMusic"))
        std::printf("looping MP3 music decoded and converted for 10 ms: %.2f us = %.3f %% of one core\n",
                    m.at("streamMusic"), m.at("streamMusic") / 100.0);
    const double wordSeconds = reporter.counters["decodeWord"]["seconds"];
    // The length is a divisor below, so zero must be kept out. A 3 s word decoded in 6000 us
    // prints 6.00 ms, 0.0020 of its length and 500 times real time.
    if (m.count("decodeWord") && wordSeconds > 0)
        std::printf(
            "a %.2f s MP3 word decoded whole to 48 kHz: %.2f ms = %.4f of its length (%.0f times real "
            "time)\n",
            wordSeconds, m.at("decodeWord") / 1000.0, m.at("decodeWord") / 1e6 / wordSeconds,
            wordSeconds * 1e6 / m.at("decodeWord"));
    return 0;
}

// The companion's voice change, which blocks the drawing thread: `mackChangeSound` of a one-second
// word, whole job from the packaged file to the finished output, against SoundTouch alone working
// on the same samples in memory. Prints the medians and their ratios at the end.
#include <benchmark/benchmark.h>
#include <soundtouch/SoundTouch.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/median_report.h"
#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "voice/record_manager.h"
#include "voice/voice_change.h"
#include "voice/wav_file.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
// Counted in single values, not frames, so a block is 2048 frames of mono but 1024 frames of
// stereo.
constexpr int kBlockValues = 2048;

// `file` is a bare name with no folder; it resolves through the resource root that main sets.
// `samples` interleaves the channels.
struct Word {
    std::string label;
    std::string file;
    unsigned rate;
    unsigned channels;
    std::vector<float> samples;  // as SoundTouch takes them
};

// One second shaped like a spoken word: a short noise onset, then a voiced vowel whose pitch rises
// and falls (120 to 180 Hz) while its formants glide from "ah" to "ee", between short silences.
// Stereo carries the same voice, a little louder on the left.
std::vector<std::int16_t> spokenWord(unsigned rate, unsigned channels) {
    // A two-pole filter that remembers its last two outputs, so each formant needs its own
    // instance, stepped once per sample in order. A positive bandwidth keeps r below 1 and the
    // ringing dies away: 80 Hz at a rate of 22050 gives r of about 0.989.
    struct Resonator {
        double y1 = 0, y2 = 0;
        double step(double x, double frequency, double bandwidth, double rate) {
            double r = std::exp(-M_PI * bandwidth / rate);
            double y = (1 - r) * x + 2 * r * std::cos(2 * M_PI * frequency / rate) * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    const double ah[3] = {730, 1090, 2440}, ee[3] = {270, 2290, 3010}, gains[3] = {1.0, 0.6, 0.3};
    Resonator formants[3];
    std::vector<double> mono(rate);
    double phase = 0;
    // A fixed seed, so every run builds the same samples and timings stay comparable.
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double t = double(i) / rate;
        // The voice fades in from 0.12 s to 0.17 s, holds, and fades out from 0.73 s to 0.88 s.
        double voiced = std::clamp((t - 0.12) / 0.05, 0.0, 1.0) * std::clamp((0.88 - t) / 0.15, 0.0, 1.0);
        // Phase is summed in cycles sample by sample, so the moving pitch never makes the wave
        // jump. At t = 0.5 the sine is 1 and the pitch peaks at 180 Hz.
        phase += (120 + 60 * std::sin(M_PI * std::clamp((t - 0.12) / 0.76, 0.0, 1.0))) / rate;
        phase -= std::floor(phase);
        // A sine-squared hump fills 40 % of the cycle and averages 0.2 over all of it; subtracting
        // 0.2 leaves the source without a constant offset.
        double pulse = phase < 0.4 ? std::pow(std::sin(M_PI * phase / 0.4), 2) - 0.2 : -0.2;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits of the noise become a value from -0.3 up to 0.3.
        double hiss = (t > 0.07 && t < 0.12) ? (double(noise >> 8) / (1 << 24) - 0.5) * 0.6 : 0.0;
        double source = pulse * voiced + hiss;
        // Runs from 0 at 0.2 s to 1 at 0.7 s. Halfway, at 0.45 s, the first formant is 730 - 460 *
        // 0.5 = 500 Hz.
        double glide = std::clamp((t - 0.2) / 0.5, 0.0, 1.0);
        double sample = 0;
        for (int f = 0; f < 3; ++f) {
            double frequency = ah[f] + (ee[f] - ah[f]) * glide;
            sample += gains[f] * formants[f].step(source, frequency, 80 + 40 * f, rate);
        }
        mono[i] = sample;
    }
    // Starts just above zero so the division below holds even for silence.
    double peak = 1e-9;
    for (double v : mono) peak = std::max(peak, std::fabs(v));
    std::vector<std::int16_t> values;
    for (double v : mono) {
        for (unsigned c = 0; c < channels; ++c) {
            // The loudest sample becomes 23000 on the left and 18400 on the right, both within 16
            // bits.
            values.push_back(std::int16_t(std::lround(v / peak * 23000.0 * (c == 0 ? 1.0 : 0.8))));
        }
    }
    return values;
}

Word makeWord(const std::string& label, const std::string& folder, unsigned rate, unsigned channels) {
    Word word{label, "word_" + label + ".wav", rate, channels, {}};
    std::vector<std::int16_t> values = spokenWord(rate, channels);
    {
        // The inner block destroys the writer before anything reads the file.
        WavOutFile out(folder + word.file, int(rate), 16, int(channels));
        out.write(values.data(), int(values.size()));
    }
    for (std::int16_t v : values) word.samples.push_back(float(v) / 32768.0f);
    return word;
}

void wholeJob(benchmark::State& state, const Word* word) {
    SKRecordManagerAndroid* manager = SKRecordManagerAndroid::shareRecordManager(false);  // the cat
    for (auto _ : state) manager->mackChangeSound(word->file);
}

// The same processor calls in the same blocks, on samples already in memory.
void bareSoundTouch(benchmark::State& state, const Word* word) {
    const unsigned channels = word->channels;
    const std::size_t frames = word->samples.size() / channels;
    const unsigned framesPerBlock = kBlockValues / channels;
    std::vector<float> received(kBlockValues);
    for (auto _ : state) {
        soundtouch::SoundTouch processor;
        setUpVoiceChange(processor, word->rate, channels, 8.0);
        for (std::size_t frame = 0; frame < frames; frame += framesPerBlock) {
            // The last block is shorter: 22050 mono frames make ten blocks of 2048 and one of
            // 1570.
            auto count = unsigned(std::min<std::size_t>(framesPerBlock, frames - frame));
            processor.putSamples(word->samples.data() + frame * channels, count);
            // Drains all output that is ready; each read overwrites the last, as only the time
            // matters.
            while (processor.receiveSamples(received.data(), framesPerBlock) != 0) {
            }
        }
        // Pushes out the tail still held inside the processor, which the second loop then drains.
        processor.flush();
        while (processor.receiveSamples(received.data(), framesPerBlock) != 0) {
        }
        benchmark::DoNotOptimize(received.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "merrivale-bench-voice-XXXXXX").string();
    // mkdtemp replaces the X's in place and needs them at the end, so the slash is added
    // afterwards.
    if (!mkdtemp(folder.data())) return 1;
    folder += "/";
    engine::setLogToStderr(false);
    engine::FileUtils::shared().setResourceRoot(folder);
    engine::FileUtils::shared().setWritablePath(folder + "writable");
    auto host = std::make_shared<engine::bridge::InProcessHost>();
    // The handler plays nothing, so no playback enters the timing.
    host->registerMethod("com/vantoro/Merrivale/Merrivale", "playVoice", "(Ljava/lang/String;)V",
                         [](const engine::bridge::HostArgs&) { return false; });
    engine::bridge::setBackend(host);

    // The benchmarks keep pointers to these elements, so the vector must outlive the run and never
    // grow.
    const std::vector<Word> words = {makeWord("22050Hz_mono", folder, 22050, 1),
                                     makeWord("44100Hz_stereo", folder, 44100, 2)};
    for (const Word& word : words) {
        for (auto [name, run] :
             {std::pair{"mackChangeSound/", wholeJob}, std::pair{"bareSoundTouch/", bareSoundTouch}}) {
            // The report below looks medians up by these exact names, so both places must change
            // together.
            benchmark::RegisterBenchmark((name + word.label).c_str(), run, &word)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.2)
                ->Repetitions(21)
                ->ReportAggregatesOnly(true);
        }
    }
    bench::MedianReporter reporter;
    bench::runInterleaved(argc, argv, reporter);

    for (const Word& word : words) {
        auto whole = reporter.medians.find("mackChangeSound/" + word.label);
        auto bare = reporter.medians.find("bareSoundTouch/" + word.label);
        // The ratio needs both medians; a word lacking either prints no line.
        if (whole == reporter.medians.end() || bare == reporter.medians.end()) continue;
        // With 6 ms whole and 5 ms bare, this prints 0.36 of a frame, a ratio of 1.200 and 20.0 %.
        std::printf(
            "%s word: whole job %.2f ms median = %.2f of a 16.7 ms frame; bare SoundTouch %.2f ms; "
            "whole / bare %.3f (our part %.1f %% of SoundTouch's)\n",
            word.label.c_str(), whole->second, whole->second / kFrameMs, bare->second,
            whole->second / bare->second, 100.0 * (whole->second - bare->second) / bare->second);
    }
    SKRecordManagerAndroid::resetShared();
    engine::bridge::setBackend(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/bridge/host_bridge.h"
#include "voice/record_manager.h"
#include "voice/voice_change.h"
#include "voice/wav_file.h"
#include "voice_test_support.h"

using namespace voicetest;
namespace bridge = engine::bridge;

namespace {

const char* const kPlayer = "com/vantoro/Merrivale/Merrivale";
const char* const kPlayVoice = "(Ljava/lang/String;)V";

// Pitch factor of the strong and the light change, times the +1 % rate change that raises the
// pitch too; tempo and rate each make the sound 1 % quicker.
const double kCatFactor = std::pow(2.0, 8.0 / 12.0) * 1.01;
const double kLionFactor = std::pow(2.0, 1.0 / 12.0) * 1.01;
const double kLengthFactor = 1.0 / (1.01 * 1.01);

struct Decoded {
    unsigned rate = 0, bits = 0, channels = 0;
    std::vector<std::int16_t> values;
};

Decoded decode(const std::string& path) {
    WavInFile in(path);
    Decoded d{in.getSampleRate(), in.getNumBits(), in.getNumChannels(), {}};
    std::int16_t block[4096];
    while (!in.eof()) {
        int got = in.read(block, 4096);
        d.values.insert(d.values.end(), block, block + got);
    }
    return d;
}

// The frequency of the tone in one channel over the middle half of the sound, from the spacing of
// its upward zero crossings (each placed between two samples by linear interpolation).
double toneFrequency(const Decoded& d, unsigned channel) {
    std::size_t frames = d.values.size() / d.channels;
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = frames / 4 + 1; i < frames * 3 / 4; ++i) {
        double a = d.values[(i - 1) * d.channels + channel];
        double b = d.values[i * d.channels + channel];
        if (a < 0 && b >= 0) {
            last = double(i - 1) + a / (a - b);
            if (first < 0) first = last;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * double(d.rate) / (last - first) : 0.0;
}

class VoiceChange : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setResourceRoot(resources.path());
        engine::FileUtils::shared().setWritablePath(writable.path());
        host->registerMethod(kPlayer, "playVoice", kPlayVoice, [this](const bridge::HostArgs& args) {
            played.push_back(std::get<std::string>(args.at(0)));
            return false;
        });
        bridge::setBackend(host);
    }
    void TearDown() override {
        bridge::setBackend(nullptr);
        SKRecordManagerAndroid::resetShared();
        engine::FileUtils::shared().reset();
    }

    std::string outputPath() const { return writable.file("tempoutputwavfile.wav"); }

    LogCapture log;
    TempDir resources, writable;
    std::shared_ptr<bridge::InProcessHost> host = std::make_shared<bridge::InProcessHost>();
    std::vector<std::string> played;
};

}  // namespace

TEST_F(VoiceChange, RaisesThePitchAndKeepsTheFormat) {
    struct Case {
        const char* name;
        bool lion;
        unsigned rate;
        std::vector<double> tones;  // one per channel
        double factor;
    };
    const std::vector<Case> cases = {
        {"cat, mono 22.05 kHz", false, 22050, {440.0}, kCatFactor},
        {"lion, mono 22.05 kHz", true, 22050, {440.0}, kLionFactor},
        {"cat, stereo 44.1 kHz", false, 44100, {440.0, 330.0}, kCatFactor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto channels = unsigned(c.tones.size());
        writeFile(resources.file("tone.wav"), wav16(channels, c.rate, sines(c.rate, c.tones, c.rate)));
        played.clear();
        SKRecordManagerAndroid::shareRecordManager(c.lion)->mackChangeSound("tone.wav");
        ASSERT_EQ(played, std::vector<std::string>{outputPath()});

        Decoded out = decode(outputPath());
        EXPECT_EQ(out.rate, c.rate);
        EXPECT_EQ(out.bits, 16u);
        EXPECT_EQ(out.channels, channels);
        EXPECT_EQ(u32At(readFile(outputPath()), 40), readFile(outputPath()).size() - 44);
        double lengthRatio = double(out.values.size() / channels) / c.rate;
        EXPECT_NEAR(lengthRatio, kLengthFactor, 0.005);
        for (unsigned ch = 0; ch < channels; ++ch) {
            double expected = c.tones[ch] * c.factor;
            double measured = toneFrequency(out, ch);
            EXPECT_NEAR(measured, expected, expected * 0.005) << "channel " << ch;
            std::printf("[ measured ] %s, channel %u: %.1f Hz (expected %.1f), length x%.4f\n", c.name, ch,
                        measured, expected, lengthRatio);
        }
    }
}

// The processor a change has worked with reports the voice's six processing settings, so a change
// to any of them is seen here even where the pitch and length checks above would still pass.
TEST_F(VoiceChange, TheProcessorSeeksAtFullQualityWithTheVoicesWindows) {
    struct Setting {
        int id;
        const char* name;
        int value;
    };
    const Setting settings[] = {
        {SETTING_SEQUENCE_MS, "sequence (ms)", 40},
        {SETTING_SEEKWINDOW_MS, "seek window (ms)", 16},
        {SETTING_OVERLAP_MS, "overlap (ms)", 8},
        {SETTING_USE_QUICKSEEK, "quick seek", 0},
        {SETTING_USE_AA_FILTER, "anti-alias filter", 1},
        {SETTING_AA_FILTER_LENGTH, "anti-alias filter length", 32},
    };
    writeFile(resources.file("tone.wav"), wav16(1, 22050, sines(22050, {440.0}, 2205)));
    for (double semitones : {8.0, 1.0}) {
        SCOPED_TRACE(semitones);
        soundtouch::SoundTouch processor;
        changeVoiceFile(resources.file("tone.wav"), outputPath(), semitones, processor);
        for (const Setting& setting : settings)
            EXPECT_EQ(processor.getSetting(setting.id), setting.value) << setting.name;
    }
}

TEST_F(VoiceChange, EightBitSourceGivesEightBitOutput) {
    std::string samples;
    for (std::int16_t v : sines(22050, {440.0}, 22050)) samples += char(v / 256 + 128);
    writeFile(resources.file("eight.wav"), riff(fmtChunk(1, 22050, 8) + chunk("data", samples)));
    SKRecordManagerAndroid::shareRecordManager(false)->mackChangeSound("eight.wav");

    Decoded out = decode(outputPath());
    EXPECT_EQ(out.bits, 8u);
    EXPECT_EQ(out.rate, 22050u);
    EXPECT_NEAR(toneFrequency(out, 0), 440.0 * kCatFactor, 440.0 * kCatFactor * 0.005);
}

namespace {

// SoundTouch itself, noting the frames of every putSamples call.
class ObservedSoundTouch : public soundtouch::SoundTouch {
public:
    void putSamples(const soundtouch::SAMPLETYPE* samples, unsigned frames) override {
        puts.push_back(frames);
        SoundTouch::putSamples(samples, frames);
    }
    std::vector<unsigned> puts;
};

}  // namespace

TEST_F(VoiceChange, FeedsTheProcessorA2048ValueBlockAtATime) {
    struct Case {
        unsigned channels, frames, framesPerRead;
    };
    for (const Case& c : std::vector<Case>{{1, 22050, 2048}, {2, 44100, 1024}}) {
        SCOPED_TRACE(c.channels);
        std::string input = resources.file("block.wav");
        writeFile(input,
                  wav16(c.channels, 44100, std::vector<std::int16_t>(std::size_t(c.frames) * c.channels, 9)));
        ObservedSoundTouch processor;
        changeVoiceFile(input, outputPath(), 8.0, processor);

        // Whole reads, then the rest; SoundTouch's own flush may put more after that.
        std::vector<unsigned> expected(c.frames / c.framesPerRead, c.framesPerRead);
        expected.push_back(c.frames % c.framesPerRead);
        ASSERT_GE(processor.puts.size(), expected.size());
        EXPECT_EQ(
            std::vector<unsigned>(processor.puts.begin(), processor.puts.begin() + long(expected.size())),
            expected);
    }
}

// SoundTouch's filters overshoot a full-scale square wave: the output is clamped at both ends, and
// otherwise it is SoundTouch's own result rounded to 16 bits (reproduced here in double precision).
TEST_F(VoiceChange, FullScaleSoundIsClampedNotWrapped) {
    std::vector<std::int16_t> square(22050);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 25) % 2 ? 32767 : -32768;
    std::string input = resources.file("square.wav");
    writeFile(input, wav16(1, 22050, square));
    soundtouch::SoundTouch processor;
    changeVoiceFile(input, outputPath(), 8.0, processor);
    Decoded out = decode(outputPath());

    soundtouch::SoundTouch reference;
    setUpVoiceChange(reference, 22050, 1, 8.0);
    std::vector<std::int16_t> expected;
    float block[2048];
    auto receive = [&] {
        while (unsigned frames = reference.receiveSamples(block, 2048)) {
            for (unsigned k = 0; k < frames; ++k) {
                expected.push_back(
                    std::int16_t(std::clamp(std::lround(block[k] * 32768.0), -32768L, 32767L)));
            }
        }
    };
    for (std::size_t first = 0; first < square.size(); first += 2048) {
        std::size_t count = std::min<std::size_t>(2048, square.size() - first);
        for (std::size_t k = 0; k < count; ++k) block[k] = float(square[first + k]) / 32768.0f;
        reference.putSamples(block, unsigned(count));
        receive();
    }
    reference.flush();
    receive();

    ASSERT_EQ(out.values.size(), expected.size());
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(out.values[i] - expected[i]));
    EXPECT_LE(worst, 1);
    EXPECT_GT(std::count(out.values.begin(), out.values.end(), 32767), 0);
    EXPECT_GT(std::count(out.values.begin(), out.values.end(), -32768), 0);
}

TEST_F(VoiceChange, FailedChangeIsLoggedAndTheOutputStillPlayed) {
    struct Case {
        const char* name;
        std::string source;  // empty: not in the package
        std::string message;
        bool outputIsAFolder = false;
    };
    const std::string integerDepth =
        "\nOnly 8/16 bit sample WAV files supported in integer compilation. Can't open WAV file with 24 bit "
        "sample "
        "format. ";
    const std::string tone = wav16(1, 22050, sines(22050, {440.0}, 2205));
    const std::vector<Case> cases = {
        {"missing source", "", "Input file is corrupt or not a WAV file"},
        {"not a WAV file", "ID3\x03 this is an mp3", "Input file is corrupt or not a WAV file"},
        {"truncated header", tone.substr(0, 30), "Input file is corrupt or not a WAV file"},
        {"24-bit source", riff(fmtChunk(1, 22050, 24) + chunk("data", std::string(300, '\x10'))),
         integerDepth},
        {"16 channels", riff(fmtChunk(16, 22050, 16) + chunk("data", std::string(640, '\x10'))),
         "Error: can't change a sound of 16 channels"},
        {"no channels", riff(fmtChunk(0, 22050, 16) + chunk("data", std::string(64, '\x10'))),
         "Error: can't change a sound of 0 channels"},
        {"unwritable output", tone, "Error : Unable to open file \"" + outputPath() + "\" for writing.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(outputPath());
        if (c.outputIsAFolder) std::filesystem::create_directory(outputPath());
        std::string name = c.source.empty() ? "absent.wav" : "bad.wav";
        if (!c.source.empty()) writeFile(resources.file(name), c.source);
        played.clear();
        SKRecordManagerAndroid::shareRecordManager(true)->mackChangeSound(name);

        std::vector<std::string> lines = log.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "!!!!!!change vois error: " + c.message + "\n");
        EXPECT_EQ(played, std::vector<std::string>{outputPath()});
    }
}

namespace {

// How a written change compares with a fixture: the header's bytes, then the 16-bit samples, each
// the same, one step away (the neighbouring value), or further.
struct SampleComparison {
    bool sameHeader = false;
    std::size_t samples = 0, offByOne = 0, further = 0;
};

SampleComparison compareSamples(const std::string& output, const std::string& fixture) {
    constexpr std::size_t kHeader = 44;
    SampleComparison c;
    c.sameHeader = output.compare(0, kHeader, fixture, 0, kHeader) == 0;
    const std::size_t bytes = std::min(output.size(), fixture.size());
    for (std::size_t at = kHeader; at + 1 < bytes; at += 2, ++c.samples) {
        auto sample = [at](const std::string& s) {
            return int(std::int16_t(std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8)));
        };
        const int step = std::abs(sample(output) - sample(fixture));
        if (step == 1) ++c.offByOne;
        if (step > 1) ++c.further;
    }
    return c;
}

}  // namespace

// The fixtures hold the change of the glide sounds as it has always been written with Debian's
// SoundTouch on x86-64, where the output must match byte for byte. SoundTouch's other builds (ARM's)
// filter in plain C, which sums in another order than the x86 SSE code: there a few samples in a
// thousand round to the neighbouring value, while a fault of this code (a changed rounding, samples
// left over) moves far more of them, or further. A word longer than the writer's buffer comes first,
// then a short one over it: the short one's file is the same as if it were written afresh, with
// nothing of the longer sound after it.
TEST_F(VoiceChange, OutputIsTheKnownChangeByteForByteWithNothingLeftOfTheLastWord) {
    struct Case {
        const char* fixture;
        bool lion;
        unsigned rate, channels;
        std::size_t frames;
    };
    const Case cases[] = {
        {"glide-44100-stereo-cat.wav", false, 44100, 2, 16900},
        {"glide-22050-mono-lion.wav", true, 22050, 1, 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string source = wav16(c.channels, c.rate, glide(c.channels, c.frames));
        writeFile(resources.file("glide.wav"), source);
        SKRecordManagerAndroid::shareRecordManager(c.lion)->mackChangeSound("glide.wav");

        const std::string expected =
            readFile(std::string(MERRIVALE_SOURCE_DIR "/tests/fixtures/voice/") + c.fixture);
        ASSERT_GT(expected.size(), 44u);
        const std::string output = readFile(outputPath());
        EXPECT_EQ(output.size(), expected.size());
        const SampleComparison samples = compareSamples(output, expected);
        EXPECT_TRUE(samples.sameHeader);
        EXPECT_EQ(samples.further, 0u);
#if defined(__x86_64__)
        EXPECT_EQ(samples.offByOne, 0u);
#else
        EXPECT_LE(samples.offByOne, samples.samples / 1000) << "of " << samples.samples << " samples";
#endif
        EXPECT_EQ(readFile(writable.file("tempwavfile.wav")), source);
    }
}

// A change that fails after a good one never leaves the good one's word in the output for the host
// to play again: the output is gone, or a sound of no samples.
TEST_F(VoiceChange, FailedChangeLeavesNothingOfThePreviousWord) {
    struct Case {
        const char* name;
        std::string source;  // empty: not in the package
        bool outputRemains;
    };
    const std::string emptySound = riff(fmtChunk(1, 22050, 16) + chunk("data", ""));
    const std::vector<Case> cases = {
        {"missing source", "", false},
        {"not a WAV file", "ID3\x03 this is an mp3", false},
        {"24-bit source", riff(fmtChunk(1, 22050, 24) + chunk("data", std::string(300, '\x10'))), true},
        {"16 channels", riff(fmtChunk(16, 22050, 16) + chunk("data", std::string(640, '\x10'))), true},
    };
    writeFile(resources.file("word.wav"), wav16(1, 22050, sines(22050, {440.0}, 22050)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SKRecordManagerAndroid* manager = SKRecordManagerAndroid::shareRecordManager(false);
        manager->mackChangeSound("word.wav");
        ASSERT_GT(readFile(outputPath()).size(), 40000u);

        std::string name = c.source.empty() ? "absent.wav" : "bad.wav";
        if (!c.source.empty()) writeFile(resources.file(name), c.source);
        manager->mackChangeSound(name);
        ASSERT_EQ(std::filesystem::exists(outputPath()), c.outputRemains);
        if (c.outputRemains) {
            std::string output = readFile(outputPath());
            EXPECT_EQ(output.size(), 44u);
            EXPECT_EQ(u32At(output, 4), 36u);
            EXPECT_EQ(u32At(output, 40), 0u);
        }
    }
}

namespace {

// Runs `scenario` in a child process whose `folder` is a fresh tmpfs of `size` in a mount namespace
// of its own, and returns the text the scenario gives back; nothing when this machine does not let
// the test mount one.
std::optional<std::string> onSmallDisk(const std::string& folder, const std::string& size,
                                       const std::function<std::string()>& scenario) {
    constexpr int kCannotMount = 77;
    int report[2];
    if (pipe(report) != 0) return std::nullopt;
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
            std::_Exit(kCannotMount);
        }
        std::string text = scenario();
        bool sent = write(report[1], text.data(), text.size()) == ssize_t(text.size());
        std::_Exit(sent ? 0 : 1);
    }
    close(report[1]);
    std::string text;
    char block[4096];
    for (ssize_t got; (got = read(report[0], block, sizeof block)) > 0;) text.append(block, std::size_t(got));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) return std::nullopt;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    return text;
}

}  // namespace

// A full disk during the change: it is logged as before, the host is still asked to play, and what
// it is given is never part of a sound, neither a half copy changed into half a word nor half an
// output under a header that claims it whole.
TEST_F(VoiceChange, FullDiskLeavesNoPartialSound) {
    struct Case {
        const char* name;
        std::string disk;
        unsigned rate, channels;
        std::size_t frames;
        std::vector<std::string> lines;
        std::string outcome;
    };
    const std::string open = "<<<<<<<<<<<<<<<Open input & output files";
    const std::string setUp = "<<<<<<<<<<<<<<<<Setup the object for processing the sound simplerate:";
    const std::string writeError = "Error while writing to a wav file.";
    const std::vector<Case> cases = {
        {"the copy does not fit",
         "32k",
         22050,
         1,
         22050,
         {"cannot copy glide.wav to " + writable.file("tempwavfile.wav") + ": No space left on device", open,
          "!!!!!!change vois error: Input file is corrupt or not a WAV file\n"},
         "copy 0 bytes, no output"},
        {"the output's last samples do not fit",
         "64k",
         22050,
         1,
         22050,
         {open, setUp + "22050 \t channels:1", writeError},
         "copy 44144 bytes, output a sound of no samples"},
        {"the output's first 64 KiB do not fit",
         "100k",
         44100,
         2,
         16900,
         {open, setUp + "44100 \t channels:2", "!!!!!!change vois error: " + writeError + "\n"},
         "copy 67644 bytes, output a sound of no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(resources.file("glide.wav"), wav16(c.channels, c.rate, glide(c.channels, c.frames)));
        std::optional<std::string> outcome = onSmallDisk(writable.path(), c.disk, [&] {
            LogCapture changeLog;
            SKRecordManagerAndroid::shareRecordManager(false)->mackChangeSound("glide.wav");
            std::string text;
            for (const std::string& line : changeLog.lines()) text += line + "|";
            text += played == std::vector<std::string>{outputPath()} ? " played; " : " not played; ";
            text += "copy " + std::to_string(readFile(writable.file("tempwavfile.wav")).size()) + " bytes, ";
            if (!std::filesystem::exists(outputPath())) return text + "no output";
            std::string output = readFile(outputPath());
            bool empty = output == riff(fmtChunk(c.channels, c.rate, 16) + chunk("data", ""));
            return text + (empty ? "output a sound of no samples"
                                 : "output " + std::to_string(output.size()) + " bytes");
        });
        if (!outcome) GTEST_SKIP() << "no tmpfs can be mounted here";
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "|";
        EXPECT_EQ(*outcome, expected + " played; " + c.outcome);
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

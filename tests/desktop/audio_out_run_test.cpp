#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/desktop_run.h"
#include "engine/audio/sound.h"

namespace desktoptest {
namespace {

// On to the balloon stand, whose name ("balloon") is heard as it opens.
const std::string kToTheBalloon = std::string(kToTheBalloonStand) + "wait 6\n";

// One channel of a 16-bit stereo WAV file the capture wrote (its 44-byte header checked).
std::vector<double> leftChannel(const std::string& wav, int& rate) {
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(voicetest::u16At(wav, 22), 2u);
    EXPECT_EQ(voicetest::u32At(wav, 40), wav.size() - 44) << "the data chunk's length is the file's";
    rate = int(voicetest::u32At(wav, 24));
    std::vector<double> left((wav.size() - 44) / 4);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = std::int16_t(voicetest::u16At(wav, 44 + 4 * i));
    return left;
}

// A packaged sound as the mixer hears it, one channel.
std::vector<double> packaged(const std::string& name, int rate) {
    std::string bytes = voicetest::readFile(MERRIVALE_SOURCE_DIR "/Resources/" + name);
    std::vector<std::int16_t> samples;
    std::string error;
    bool truncated = false;
    EXPECT_TRUE(engine::decodeSound({bytes.begin(), bytes.end()}, rate, samples, error, truncated)) << error;
    std::vector<double> left(samples.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = samples[2 * i];
    return left;
}

// Where `sound` matches the mix best near `around`, and how well (normalised correlation, 1: alone).
std::pair<std::size_t, double> bestMatch(const std::vector<double>& mix, const std::vector<double>& sound,
                                         std::size_t around) {
    std::pair<std::size_t, double> best{0, -2};
    for (std::size_t lag = around - 400; lag <= around + 400 && lag + sound.size() <= mix.size(); ++lag) {
        double dot = 0, heard = 0, own = 0;
        for (std::size_t i = 0; i < sound.size(); ++i) {
            dot += mix[lag + i] * sound[i];
            heard += mix[lag + i] * mix[lag + i];
            own += sound[i] * sound[i];
        }
        double score = dot / std::sqrt(heard * own + 1e-9);
        if (score > best.second) best = {lag, score};
    }
    return best;
}

// A scripted run's mix, written with --audio-out, holds each effect from the first sample of the
// frame the event log gives for its call, and the same run writes the same bytes again.
TEST_F(DesktopRun, TheMixHoldsTheBoothsGreetingAndTheBalloonAtTheirFramesAndRepeats) {
    desktop::SessionOptions o = options();
    o.audioOut = scratch.file("first.wav");
    Result run = play(kToTheBalloon, o);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    const std::string wav = voicetest::readFile(o.audioOut);
    int rate = 0;
    std::vector<double> mix = leftChannel(wav, rate);
    ASSERT_EQ(rate, 48000);

    for (const char* name : {"s82ilovepark.mp3", "pubballoon.wav"}) {
        SCOPED_TRACE(name);
        int frame = -1;
        for (const Json::Value& e : ofType(run.events, "audio"))
            if (frame < 0 && e["op"] == "playEffect" && e["file"] == name) frame = e["frame"].asInt();
        ASSERT_GE(frame, 0);
        const std::size_t start = std::size_t(frame) * 800;
        std::vector<double> sound = packaged(name, rate);
        auto [lag, score] = bestMatch(mix, sound, start);
        EXPECT_NEAR(double(lag), double(start), 1.0);
        // Music and other sounds play beside it; a second earlier it is not there at all.
        EXPECT_GT(score, 0.4);
        EXPECT_GT(score, 3 * bestMatch(mix, sound, start - 48000).second);
    }

    o.audioOut = scratch.file("again.wav");
    ASSERT_EQ(play(kToTheBalloon, o).exitCode, desktop::kExitOk);
    EXPECT_TRUE(voicetest::readFile(o.audioOut) == wav) << "the same script and seed: the same bytes";
}

}  // namespace
}  // namespace desktoptest

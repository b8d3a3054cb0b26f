/*
 * Plays generated sounds and MP3 fixtures through the mixer and measures the samples that come
 * out. All cases but the last register bytes by name on a MixRun, make calls on its audio object,
 * advance it by whole frames and read the recorded mix, either as interleaved 16-bit stereo or as
 * one side in doubles. A frame is a sixtieth of a second, 800 samples a side at 48 kHz, and the
 * expected positions and levels follow from that. The last case drives a Mixer directly, to pin
 * down which render a command belongs to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/mix_test_support.h"
#include "engine/audio/sound.h"

namespace {

using mixtest::MixRun;

// A sound as a test plays it: the file's name and bytes, its own rate and channels, the mixer's rate.
struct HeardCase {
    // Some names occur twice with different mixer rates, so the trace of a failure gives the rate
    // as well.
    const char* name;
    std::string bytes;
    int channels;
    int mixRate;
};

// Covers each sample format and both channel counts. Going from 22050 or 44100 to 48000 is a
// fractional conversion, while at a 44100 mixer the 22050 sound is exactly doubled.
std::vector<HeardCase> heardCases() {
    using mixtest::chirpWav;
    return {
        {"s16-22050-mono.wav", chirpWav(22050, 1, 16, false), 1, 48000},
        {"s16-44100-stereo.wav", chirpWav(44100, 2, 16, false), 2, 48000},
        {"u8-22050-mono.wav", chirpWav(22050, 1, 8, false), 1, 48000},
        {"s24-44100-stereo.wav", chirpWav(44100, 2, 24, false), 2, 48000},
        {"s32-22050-mono.wav", chirpWav(22050, 1, 32, false), 1, 48000},
        {"f32-44100-stereo.wav", chirpWav(44100, 2, 32, true), 2, 48000},
        {"f64-22050-mono.wav", chirpWav(22050, 1, 64, true), 1, 48000},
        {"chirp-22050-mono.mp3", mixtest::fixture("chirp-22050-mono.mp3"), 1, 48000},
        {"chirp-44100-stereo.mp3", mixtest::fixture("chirp-44100-stereo.mp3"), 2, 48000},
        // A device that asks for 44.1 kHz: the 44.1 kHz sound passes unconverted.
        {"s16-22050-mono.wav", chirpWav(22050, 1, 16, false), 1, 44100},
        {"chirp-44100-stereo.mp3", mixtest::fixture("chirp-44100-stereo.mp3"), 2, 44100},
    };
}

// An effect played in a frame is heard from that frame's first sample: nothing before it, the
// sound's own samples after it (cross-correlation peak where the frame starts, level within 1 dB),
// on both sides (a mono sound on both alike).
TEST(MixerHears, AnEffectFromTheFrameOfItsCall) {
    for (const HeardCase& c : heardCases()) {
        SCOPED_TRACE(std::string(c.name) + " mixed at " + std::to_string(c.mixRate));
        MixRun run(c.mixRate);
        run.put(c.name, c.bytes);
        // Silent frames first, so that an early start would show: the effect is due at sample 8000
        // at 48 kHz, or 7350 at 44.1 kHz. They also keep start - 200 below from wrapping, as it is
        // unsigned.
        run.frames(10);
        // An id of 0 means that nothing was started. The assertion leaves the whole test, so later
        // cases do not run after it.
        ASSERT_NE(run.audio().playEffect(c.name), 0u);
        run.frames(40);
        const std::size_t start = run.sampleOfFrame(10);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "left" : "right");
            std::vector<double> heard = run.channel(side);
            // The right side of a stereo sound carries a different signal, so swapped or merged
            // sides would not match. A mono sound is held to the same chirp on both.
            auto signal = side == 1 && c.channels == 2 ? mixtest::chirpRight : mixtest::chirp;
            // The reference is computed at the mixer's rate, not the file's, so it can be compared
            // sample by sample whatever conversion took place.
            std::vector<double> reference = mixtest::sampled(signal, c.mixRate, mixtest::kChirpSeconds);
            EXPECT_TRUE(std::all_of(heard.begin(), heard.begin() + std::ptrdiff_t(start),
                                    [](double v) { return v == 0; }));
            // The search reaches 200 samples to each side of the expected start, and the peak has
            // to lie within 2 of it, about 0.04 ms at 48 kHz.
            std::size_t lag = mixtest::bestLag(heard, reference, start - 200, start + 200);
            EXPECT_NEAR(double(lag), double(start), 2.0);
            // The level is taken from the lag that was found, so a small shift is not counted
            // again as a loss. Within 1 dB means a ratio between about 0.89 and 1.12.
            double level = mixtest::decibels(mixtest::rms(heard, lag, reference.size()) /
                                             mixtest::rms(reference, 0, reference.size()));
            EXPECT_NEAR(level, 0.0, 1.0);
        }
    }
}

// Music: a 480 Hz tone of exactly 240 periods at 24 kHz, so that looping it is one unbroken tone.
constexpr double kTone = 480;
// Mono 16-bit sine with a peak of 12000, the level the music cases expect back. With 480 Hz and
// 0.5 s at 24 kHz it has 12000 samples of 50 per period, so the sample after the last would equal
// the first. Another pitch loops as cleanly only if it also fits a whole number of periods: 1200
// Hz gives 600.
std::string toneWav(double frequency, double seconds, unsigned rate = 24000) {
    std::vector<std::int16_t> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::lround(12000 * std::sin(2 * M_PI * frequency * double(i) / rate)));
    return voicetest::wav16(1, rate, samples);
}

// The largest distance of `heard` from one unbroken sine of that frequency, fitted to its first
// 0.2 s, over the samples given; a gap, a click or a jump in phase shows as thousands.
double largestDeparture(const std::vector<double>& heard, double frequency, int rate, std::size_t from,
                        std::size_t to) {
    // Weights of the sine and cosine parts; together they give the amplitude and phase of the
    // fitted tone.
    double i = 0, q = 0;
    // At 48 kHz this is 9600 samples, or 96 periods of 480 Hz. Over whole periods sine and cosine
    // do not mix, so two plain sums are enough for the fit. The caller has to supply at least this
    // many samples after `from`.
    const std::size_t fit = std::size_t(0.2 * rate);
    for (std::size_t n = from; n < from + fit; ++n) {
        // The phase counts from sample 0 of the recording, not from `from`; the loop below must do
        // the same or the fit would not line up.
        double w = 2 * M_PI * frequency * double(n) / rate;
        i += heard[n] * std::sin(w);
        q += heard[n] * std::cos(w);
    }
    // The square of a sine averages one half over whole periods, hence the factor 2.
    i *= 2.0 / double(fit), q *= 2.0 / double(fit);
    double most = 0;
    for (std::size_t n = from; n < to; ++n) {
        double w = 2 * M_PI * frequency * double(n) / rate;
        most = std::max(most, std::abs(heard[n] - (i * std::sin(w) + q * std::cos(w))));
    }
    return most;
}

TEST(MixerMusic, LoopsWithoutAGapOrAClickAtTheSeam) {
    MixRun run;
    run.put("bg.wav", toneWav(kTone, 0.5));
    run.audio().playMusic("bg.wav", true);
    run.frames(120);  // 2 s: three seams
    std::vector<double> heard = run.channel(0);
    // The arguments after the samples are a start and a count, so this measures the second second,
    // with the seam at 72000 inside it.
    EXPECT_NEAR(mixtest::toneLevel(heard, 48000, 48000, kTone, 48000), 12000, 200);
    // The fit uses samples 1000 to 10600, before the first seam at 24000, so a bad seam cannot
    // bend the tone it is compared with. The limit of 120 is a hundredth of the 12000 peak.
    EXPECT_LT(largestDeparture(heard, kTone, 48000, 1000, heard.size() - 1000), 120) << "about -40 dB";
}

TEST(MixerMusic, PlayedOnceEndsWithItsTrack) {
    MixRun run;
    run.put("once.wav", toneWav(kTone, 0.5));
    run.audio().playMusic("once.wav", false);
    run.frames(60);
    std::vector<double> heard = run.channel(0);
    EXPECT_NEAR(mixtest::toneLevel(heard, 2000, 20000, kTone, 48000), 12000, 200);
    // The track fills the first 24000 of 48000 samples. The window starts 100 samples after its
    // end and stops 100 before the end of the recording.
    EXPECT_LT(mixtest::rms(heard, 24100, 48000 - 24100), 1.0);
}

TEST(MixerMusic, ResumesAtTheSampleWhereItPaused) {
    MixRun run;
    run.put("bg.wav", toneWav(kTone, 0.5));
    run.audio().playMusic("bg.wav", true);
    run.frames(20);
    run.audio().pauseMusic();
    run.frames(31);
    run.audio().resumeMusic();
    run.frames(40);
    std::vector<double> heard = run.channel(0);
    // Pause and resume are each called between frames, so the silence must run exactly from the
    // first sample of frame 20, at 16000, up to the first of frame 51, at 40800.
    const std::size_t paused = run.sampleOfFrame(20), resumed = run.sampleOfFrame(51);
    EXPECT_TRUE(std::all_of(heard.begin() + std::ptrdiff_t(paused), heard.begin() + std::ptrdiff_t(resumed),
                            [](double v) { return v == 0; }));
    // Without the pause the tone is unbroken.
    heard.erase(heard.begin() + std::ptrdiff_t(paused), heard.begin() + std::ptrdiff_t(resumed));
    // The cut joins the two parts at sample 16000, after the stretch used for the fit, so a wrong
    // resume position can show as a departure from the tone.
    EXPECT_LT(largestDeparture(heard, kTone, 48000, 1000, heard.size() - 1000), 120);
}

TEST(MixerMusic, ANewTrackReplacesTheOld) {
    MixRun run;
    run.put("a.wav", toneWav(kTone, 0.5));
    run.put("b.wav", toneWav(1200, 0.5));
    run.audio().playMusic("a.wav", true);
    run.frames(30);
    run.audio().playMusic("b.wav", true);
    run.frames(30);
    std::vector<double> heard = run.channel(0);
    // Skips 500 samples after the change of track before measuring.
    const std::size_t after = run.sampleOfFrame(30) + 500;
    EXPECT_NEAR(mixtest::toneLevel(heard, 2000, 12000, kTone, 48000), 12000, 200);
    // A window of 12000 samples holds 120 periods of 480 Hz and 300 of 1200 Hz, so neither tone
    // adds to the other's reading.
    EXPECT_LT(mixtest::toneLevel(heard, after, 12000, kTone, 48000), 50);
    EXPECT_NEAR(mixtest::toneLevel(heard, after, 12000, 1200, 48000), 12000, 200);
}

// Decoded data held: a track is held from its preload until a stop that releases it, an effect
// until it is unloaded, and the memory goes with them once the mixer lets go.
TEST(MixerMusic, StopWithReleaseFreesTheDecodedData) {
    MixRun run;
    // Two seconds is far longer than the frames played here, so the track ends by the stop calls
    // and not by running out.
    const std::string track = toneWav(kTone, 2.0);
    run.put("bg.wav", track);
    run.put("fx.wav", mixtest::constantWav(1000, 1.0));
    // The count is not tied to this run, so the checks compare it with its value at the start.
    const std::size_t before = engine::soundBytesHeld();
    run.audio().preloadMusic("bg.wav");
    run.audio().preloadEffect("fx.wav");
    run.frames(1);
    // An effect is held decoded, as 16-bit stereo at the mixer's rate: 48000 * 2 * 2 = 192000
    // bytes for one second. Music is held at the size of its file, which is why the sum below uses
    // track.size().
    const std::size_t effectBytes = 48000 * 2 * sizeof(std::int16_t);
    EXPECT_EQ(engine::soundBytesHeld() - before, track.size() + effectBytes);

    run.audio().playMusic("bg.wav", true);
    run.audio().playEffect("fx.wav");
    run.frames(5);
    run.audio().stopMusic(false);
    run.frames(1);
    EXPECT_TRUE(run.audio().isMusicLoaded("bg.wav")) << "a stop that keeps the data";
    EXPECT_EQ(engine::soundBytesHeld() - before, track.size() + effectBytes);

    run.audio().playMusic("bg.wav", true);
    run.frames(5);
    run.audio().stopMusic(true);
    run.audio().unloadEffect("fx.wav");
    // The mixer must run a frame after the stop and the unload before it lets go of the data;
    // counting earlier could still include it. The effect began 11 frames ago and lasts 60, so it
    // is unloaded mid-play.
    run.frames(1);
    EXPECT_FALSE(run.audio().isMusicLoaded("bg.wav"));
    EXPECT_EQ(engine::soundBytesHeld(), before);
}

TEST(MixerEffects, StopAllSilencesEveryEffectWithinOneBlockAndALaterOnePlays) {
    MixRun run;
    for (int i = 1; i <= 3; ++i)
        run.put("long" + std::to_string(i) + ".wav", mixtest::constantWav(std::int16_t(1000 * i), 2.0));
    run.put("after.wav", mixtest::constantWav(500, 1.0));
    for (int i = 1; i <= 3; ++i) run.audio().playEffect("long" + std::to_string(i) + ".wav");
    run.frames(10);
    // Left and right alternate, so the second last value is the last left sample. The three
    // effects add up to 1000 + 2000 + 3000.
    EXPECT_EQ(run.samples()[run.samples().size() - 2], 6000);
    run.audio().stopAllEffects();
    run.frames(1);
    const std::vector<std::int16_t>& mix = run.samples();
    // The index is doubled because a sample position counts left and right pairs.
    EXPECT_TRUE(std::all_of(mix.begin() + std::ptrdiff_t(2 * run.sampleOfFrame(10)), mix.end(),
                            [](std::int16_t v) { return v == 0; }));
    run.audio().playEffect("after.wav");
    run.frames(1);
    EXPECT_EQ(run.samples().back(), 500);
}

TEST(MixerEffects, BeyondTheVoicesTheOldestStopsAndTheSumSaturates) {
    voicetest::LogCapture log;
    MixRun run;
    // The odd level of 7 shows which voice gave way: had a later effect been stopped instead, the
    // sum would be 15007 and not 16000.
    run.put("oldest.wav", mixtest::constantWav(7, 2.0));
    run.put("k.wav", mixtest::constantWav(1000, 2.0));
    run.put("loud.wav", mixtest::constantWav(30000, 2.0));
    run.put("quiet.wav", mixtest::constantWav(-30000, 2.0));
    run.audio().playEffect("oldest.wav");
    run.frames(1);
    for (int i = 0; i < engine::Mixer::kEffectVoices; ++i) run.audio().playEffect("k.wav");
    run.frames(1);
    EXPECT_EQ(run.samples().back(), 1000 * engine::Mixer::kEffectVoices)
        << "the oldest made way for the newest";
    // Each loud effect displaces one of level 1000, leaving 13 * 1000 + 3 * 30000 = 103000, well
    // beyond 16 bits.
    for (int i = 0; i < 3; ++i) run.audio().playEffect("loud.wav");
    run.frames(1);
    EXPECT_EQ(run.samples().back(), 32767) << "the sum saturates, it does not wrap";
    run.audio().stopAllEffects();
    for (int i = 0; i < 3; ++i) run.audio().playEffect("quiet.wav");
    run.frames(1);
    EXPECT_EQ(run.samples().back(), -32768);
    // One voice was taken by the last "k.wav" and three by the loud effects.
    EXPECT_GE(run.mixer().effectsStolen(), 4u);
    std::vector<std::string> lines = log.lines();
    // Several voices were taken, yet the warning may appear once only.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("more than 16 effects") != std::string::npos; }),
              1);
}

// A sound that is absent, empty or broken plays nothing (a truncated MP3 plays what it holds),
// says so once, and the sound beside it plays on untouched.
TEST(MixerEffects, ABadSoundPlaysSilenceAndLeavesTheOthersPlaying) {
    const std::string mp3 = mixtest::fixture("chirp-22050-mono.mp3");
    // One bad sound and what is expected of it. `packaged` false means the file is not registered
    // at all, and `heard` true means it may add to the mix during the first second.
    struct Bad {
        const char* name;
        bool packaged;
        std::string bytes;
        const char* logged;  // the line it gives; null: none
        bool heard;
    };
    // The truncated MP3 keeps two fifths of its bytes. The last entry declares almost 4 GB of data
    // but carries 96 bytes, so a reader that believed the header would run past the end.
    const Bad cases[] = {
        {"absent.wav", false, "", nullptr, false},
        {"empty.wav", true, "", "cannot decode sound empty.wav: the file is empty", false},
        {"truncated.mp3", true, mp3.substr(0, mp3.size() * 2 / 5), nullptr, true},
        {"header.wav", true,
         voicetest::riff(voicetest::chunk("fmt ", std::string(16, '\x55')) +
                         voicetest::chunk("data", std::string(64, '\x10'))),
         "cannot decode sound header.wav", false},
        {"nodata.wav", true, voicetest::riff(voicetest::fmtChunk(1, 22050, 16)),
         "cannot decode sound nodata.wav: no data chunk", false},
        {"garbage.mp3", true, std::string(4096, '\x5A'),
         "cannot decode sound garbage.mp3: neither a WAV nor an MP3 file", false},
        {"falsesync.mp3", true, "\xFF\xFB" + std::string(4094, '\x00'), "cannot decode sound falsesync.mp3",
         false},
        {"liar.wav", true,
         voicetest::riff(voicetest::fmtChunk(1, 48000, 16) +
                         voicetest::chunk("data", 0xFFFFFFF0u, std::string(96, '\0'))),
         nullptr, false},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and run are new for each case, so a count of one cannot include a line from an
        // earlier sound.
        voicetest::LogCapture log;
        MixRun run;
        run.put("good.wav", mixtest::constantWav(1000, 2.0));
        if (c.packaged) run.put(c.name, c.bytes);
        run.audio().playEffect("good.wav");
        run.audio().playEffect(c.name);
        // 1.5 s, shorter than the 2 s good sound, which must therefore still be at 1000 in the
        // last sample.
        run.frames(90);
        const std::vector<std::int16_t>& mix = run.samples();
        const std::size_t tail = 2 * run.sampleOfFrame(60);  // 1 s in: the truncated sound is over
        EXPECT_TRUE(std::all_of(mix.begin() + std::ptrdiff_t(tail), mix.end(),
                                [](std::int16_t v) { return v == 1000; }));
        if (!c.heard) {
            EXPECT_TRUE(std::all_of(mix.begin(), mix.begin() + std::ptrdiff_t(tail),
                                    [](std::int16_t v) { return v == 1000; }));
        }
        std::vector<std::string> lines = log.lines();
        // An absent file is reported through the run's list of missing resources, with its kind in
        // front, and exactly once.
        if (!c.packaged) {
            EXPECT_EQ(run.missing, std::vector<std::string>{"sound:absent.wav"});
        } else if (c.logged) {
            EXPECT_EQ(
                std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }),
                1)
                << testing::PrintToString(lines);
        }
    }
}

}  // namespace

namespace {

// A capture renders a game frame on its own thread while the drawing thread may already call again
// (a trip to the background between frames): a call after the frame's mark waits for the next frame.
TEST(MixerCapture, ACallAfterAFramesMarkIsHeardFromTheNextFrame) {
    // Driven without a MixRun so that commands can be placed between the mark and the render of
    // the same frame.
    engine::Mixer mixer(48000);
    auto sound = std::make_shared<engine::Sound>("k");
    sound->setSamples(std::vector<std::int16_t>(48000 * 2, 1000));
    std::vector<std::int16_t> block(800 * 2);
    // The mark closes the set of commands that the next render takes in. The effect comes after
    // it, so this block stays silent.
    mixer.markCommands();
    mixer.playEffect(1, sound);
    mixer.render(block.data(), 800);
    EXPECT_EQ(block.back(), 0) << "sent after the frame began";
    // This mark lets the effect in but not the stop that follows, so the block begins with the
    // sound at its full level.
    mixer.markCommands();
    mixer.stopAllEffects();
    mixer.render(block.data(), 800);
    EXPECT_EQ(block.front(), 1000);
    // Now the stop is included, and it acts from the first sample of the block.
    mixer.markCommands();
    mixer.render(block.data(), 800);
    EXPECT_EQ(block.front(), 0);
}

}  // namespace

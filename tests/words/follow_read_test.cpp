#include "words/SKFollowRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/core/director.h"
#include "rides/ride_stage.h"
#include "voice/follow_read_listener.h"
#include "voice/record_manager.h"
#include "voice/voice_test_support.h"
#include "voice/wav_file.h"
#include "words/SKFollowReadMenu.h"

using engine::Node;
using engine::Point;
using ridetest::RideStage;

namespace {

const char* const kPlayer = "com/vantoro/Merrivale/Merrivale";
const char* const kRecorder = "com/vantoro/Merrivale/RecordManager";
constexpr int kPrevious = 504;
constexpr int kNext = 505;
constexpr int kPageTurn = 507;
constexpr Point kListenButton{1120, 86};
constexpr Point kBackButton{64, 719};

// A follow-read scene run directly with the lion or the cat, the host answering by hand: nothing
// ends a playback or a recording until the test says so.
class FollowRead : public testing::Test {
protected:
    void SetUp() override { SKRecordManagerAndroid::resetShared(); }
    void TearDown() override {
        for (const std::string& missing : stage.missing()) ADD_FAILURE() << "missing " << missing;
        ridetest::expectSoundsPackaged(stage);
        SKRecordManagerAndroid::resetShared();
    }
    // Runs a new follow-read scene. One running already goes first, as in the game, where the menu
    // stands between two of them: a leaving layer takes the book's frames out of the cache.
    void start(bool lion) {
        if (engine::Director::shared().runningScene()) {
            engine::Director::shared().replaceScene(engine::make<engine::Scene>());
            stage.frames(2);
            engine::Director::shared().replaceScene(SKFollowRead::scene(lion));
            stage.frames(1);
        } else {
            stage.start(SKFollowRead::scene(lion));
        }
        ASSERT_NE(layer(), nullptr);
    }
    SKFollowRead* layer() { return stage.layer<SKFollowRead>(); }
    Node* button(int tag) { return layer()->pictureSheet()->getChildByTag(tag); }
    bool shown(Node* sheet, int tag) {
        Node* node = sheet->getChildByTag(tag);
        return node && node->isVisible();
    }
    // The host calls of the voice, as "method" names, in order.
    std::vector<std::string> voiceCalls() const {
        std::vector<std::string> names;
        for (const engine::HostCall& call : stage.hostCalls())
            if (call.cls == kPlayer || call.cls == kRecorder) names.push_back(call.method);
        return names;
    }
    std::string outputPath() const {
        return engine::FileUtils::shared().writablePath() + "tempoutputwavfile.wav";
    }
    // The introduction ends, then the word, then the recording: the companion waits for the child.
    void playOneWord() {
        audioPlayerDidFinishPlaying();
        audioPlayerDidFinishPlaying();
        audioRecorderDidFinishRecording();
        stage.frames(1);
    }
    // Turns one page with the button, waits for the word and lets it end (the companion listens).
    void turnAndHear(int tag) {
        stage.tap(GameStage::centreOf(button(tag)));
        stage.wait(1.0);  // the turn (0.35 s) and the pause before the word
        audioPlayerDidFinishPlaying();
    }
    bool animalRuns(const char* action) {
        return layer()->animalAction(action)->target() == layer()->animal();
    }

    RideStage stage;
};

TEST_F(FollowRead, OneWordCallsTheHostInTurnForEitherCompanion) {
    for (bool lion : {true, false}) {
        SCOPED_TRACE(lion ? "lion" : "cat");
        start(lion);
        const std::size_t before = voiceCalls().size();
        auto calledSince = [&] {
            std::vector<std::string> names = voiceCalls();
            return std::vector<std::string>(names.begin() + long(before), names.end());
        };
        // Built: the introduction in the companion's voice, the companion speaking.
        EXPECT_EQ(SKRecordManagerAndroid::shareRecordManager()->needChange(), !lion);
        EXPECT_EQ(layer()->cycleState(), SKFollowRead::kIntroduction);
        stage.frames(1);
        EXPECT_TRUE(animalRuns("speak_action"));

        audioPlayerDidFinishPlaying();  // the introduction ends: word 1
        EXPECT_EQ(calledSince(), (std::vector<std::string>{"foceExit", "playVoice"}));
        EXPECT_EQ(layer()->cycleState(), SKFollowRead::kWordPlaying);
        EXPECT_TRUE(layer()->listenBusy());

        audioPlayerDidFinishPlaying();  // the word ends: the child is recorded, the music rests
        EXPECT_EQ(calledSince(), (std::vector<std::string>{"foceExit", "playVoice", "startRecord"}));
        EXPECT_EQ(layer()->cycleState(), SKFollowRead::kListening);
        EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Paused);
        stage.frames(1);
        EXPECT_TRUE(animalRuns("listen_action"));

        audioRecorderDidFinishRecording();  // idle: the companion waits, the music plays on
        EXPECT_EQ(calledSince(), (std::vector<std::string>{"foceExit", "playVoice", "startRecord"}));
        EXPECT_EQ(layer()->cycleState(), SKFollowRead::kIdle);
        EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Playing);
        stage.frames(1);
        EXPECT_TRUE(animalRuns("wait"));
        EXPECT_GT(button(kNext)->numberOfRunningActions(), 0) << "the next-page button blinks";
    }
    // Every call went to its class with its signature, and every played file is the changed voice.
    for (const engine::HostCall& call : stage.hostCalls()) {
        if (call.method == "playVoice") {
            EXPECT_EQ(call.cls, kPlayer);
            EXPECT_EQ(call.signature, "(Ljava/lang/String;)V");
            EXPECT_EQ(call.args, engine::bridge::HostArgs{outputPath()});
        } else if (call.method == "startRecord") {
            EXPECT_EQ(call.cls, kPlayer);
            EXPECT_EQ(call.signature, "()V");
        } else if (call.method == "foceExit") {
            EXPECT_EQ(call.cls, kRecorder);
            EXPECT_EQ(call.signature, "()V");
        }
    }
}

// -- the changed voice ---------------------------------------------------------------------------

std::vector<double> samplesOf(const std::string& path, unsigned& rate) {
    WavInFile in(path);
    rate = in.getSampleRate();
    std::vector<double> samples;
    std::int16_t block[4096];
    while (!in.eof()) {
        int got = in.read(block, 4096);
        samples.insert(samples.end(), block, block + got);
    }
    return samples;
}

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

constexpr double kLowHz = 80, kCentsPerBin = 2;
constexpr int kLogBins = 3600;   // 80 Hz ... 5.1 kHz
constexpr int kCompared = 2700;  // the source's 80 Hz ... 3.0 kHz, against the changed sound shifted
constexpr int kMostShift = 800;  // up to 1600 cents

// The sound's average spectrum on a scale of cents above 80 Hz: a change of pitch by a factor
// moves it sideways by that many cents, voice and formants alike.
std::vector<double> logSpectrum(const std::string& path) {
    unsigned rate = 0;
    std::vector<double> x = samplesOf(path, rate);
    constexpr std::size_t n = 4096;
    std::vector<double> power(n / 2, 0.0);
    for (std::size_t start = 0; start + n <= x.size(); start += n / 4) {
        std::vector<std::complex<double>> frame(n);
        for (std::size_t i = 0; i < n; ++i)
            frame[i] = x[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
        fft(frame);
        for (std::size_t k = 0; k < n / 2; ++k) power[k] += std::norm(frame[k]);
    }
    std::vector<double> scale(kLogBins);
    for (int b = 0; b < kLogBins; ++b) {
        double bin = kLowHz * std::pow(2.0, b * kCentsPerBin / 1200.0) * double(n) / rate;
        auto k = std::size_t(bin);
        double t = bin - double(k);
        double p = k + 1 < power.size() ? power[k] * (1 - t) + power[k + 1] * t : 0.0;
        scale[std::size_t(b)] = std::log1p(p);
    }
    return scale;
}

// How many cents higher `changed` sounds than `source`: the shift that lines their spectra up best.
double centsHigher(const std::string& source, const std::string& changed) {
    std::vector<double> a = logSpectrum(source), b = logSpectrum(changed);
    // The correlation of the source's band with the same width of the changed sound `shift` bins up.
    auto score = [&](int shift) {
        double ma = 0, mb = 0;
        for (int i = 0; i < kCompared; ++i) {
            ma += a[std::size_t(i)];
            mb += b[std::size_t(i + shift)];
        }
        ma /= kCompared;
        mb /= kCompared;
        double ab = 0, aa = 0, bb = 0;
        for (int i = 0; i < kCompared; ++i) {
            double x = a[std::size_t(i)] - ma, y = b[std::size_t(i + shift)] - mb;
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        return ab / std::sqrt(aa * bb);
    };
    int best = 0;
    for (int shift = 1; shift <= kMostShift; ++shift)
        if (score(shift) > score(best)) best = shift;
    double l = score(std::max(0, best - 1)), m = score(best), r = score(best + 1);
    double offset = (l - 2 * m + r) != 0 ? 0.5 * (l - r) / (l - 2 * m + r) : 0.0;
    return (best + offset) * kCentsPerBin;
}

TEST_F(FollowRead, TheCompanionSaysTheWordInItsOwnPitch) {
    struct Case {
        bool lion;
        double semitones;
    };
    // The semitones of the change plus the 1 % of the rate change (17 cents).
    const double rateCents = 1200 * std::log2(1.01);
    for (const Case& c : {Case{true, 1}, Case{false, 8}}) {
        SCOPED_TRACE(c.lion ? "lion" : "cat");
        start(c.lion);
        audioPlayerDidFinishPlaying();  // word 1, "unittitle.wav", is changed and played
        double measured = centsHigher(MERRIVALE_SOURCE_DIR "/Resources/unittitle.wav", outputPath());
        double expected = c.semitones * 100 + rateCents;
        std::printf("[ measured ] %s: %.1f cents higher (expected %.1f)\n", c.lion ? "lion" : "cat", measured,
                    expected);
        EXPECT_NEAR(measured, expected, 12.0);
    }
}

// -- the pages -----------------------------------------------------------------------------------

TEST_F(FollowRead, PagesTurnBothWaysAndStopAtTheEnds) {
    start(true);
    playOneWord();
    SKFollowRead* book = layer();
    EXPECT_FALSE(button(kPrevious)->isVisible()) << "the book opens on word 1";

    // Before word 1: the page sound, the host stopped, the other button shown, no word read.
    int voices = stage.hostCallCount("playVoice");
    stage.tap(GameStage::centreOf(button(kPrevious)));
    stage.wait(1.0);
    EXPECT_EQ(book->wordIndex(), 1);
    EXPECT_TRUE(book->pageBusy());
    EXPECT_EQ(stage.timesPlayed("t10page.mp3"), 1);
    EXPECT_EQ(stage.hostCallCount("playVoice"), voices);
    EXPECT_EQ(voiceCalls().back(), "foceExit");
    EXPECT_TRUE(button(kNext)->isVisible());
    audioPlayerDidFinishPlaying();  // a playback end opens the page lock again

    // Forward through every page to the last one: each shows its picture and its word alone.
    for (int word = 2; word <= 15; ++word) {
        turnAndHear(kNext);
        ASSERT_EQ(book->wordIndex(), word);
        for (int tag = 1; tag <= 15; ++tag) {
            EXPECT_EQ(shown(book->pictureSheet(), tag), tag == word)
                << "picture " << tag << " on page " << word;
            EXPECT_EQ(shown(book->wordSheet(), tag), tag == word) << "word " << tag << " on page " << word;
        }
    }
    EXPECT_FALSE(button(kNext)->isVisible());
    EXPECT_TRUE(button(kPrevious)->isVisible());
    EXPECT_FALSE(book->getChildByTag(kPageTurn)->isVisible())
        << "the turning page hides at the end of its turn";

    // Past the last word: it stays.
    voices = stage.hostCallCount("playVoice");
    stage.tap(GameStage::centreOf(button(kNext)));
    stage.wait(1.0);
    EXPECT_EQ(book->wordIndex(), 15);
    EXPECT_EQ(stage.hostCallCount("playVoice"), voices);
    audioPlayerDidFinishPlaying();

    // And back to the first, which hides the previous button again.
    for (int word = 14; word >= 1; --word) turnAndHear(kPrevious);
    EXPECT_EQ(book->wordIndex(), 1);
    EXPECT_FALSE(button(kPrevious)->isVisible());
    EXPECT_TRUE(shown(book->pictureSheet(), 1) && shown(book->wordSheet(), 1));
}

TEST_F(FollowRead, TheWordsAreReadFromTheirOwnRecordings) {
    start(false);
    playOneWord();
    // The changed voice of each page is the packaged recording copied out before the change.
    const char* expected[] = {"pubseesaw.wav", "pubbumpercars.wav"};
    for (const char* recording : expected) {
        turnAndHear(kNext);
        EXPECT_EQ(voicetest::readFile(engine::FileUtils::shared().writablePath() + "tempwavfile.wav"),
                  voicetest::readFile(std::string(MERRIVALE_SOURCE_DIR "/Resources/") + recording))
            << recording;
    }
}

// The page buttons stop the host, which ends the word under way without a report of its end. The
// listen lock must open then, or the next word, the listen button, both page buttons and the back
// button would all be dead.
TEST_F(FollowRead, APageTurnedWhileAWordPlaysReadsTheNextWord) {
    struct Case {
        const char* name;
        bool byListenButton;  // the word was started by the listen button (else: the first word)
    };
    for (const Case& c : {Case{"first word", false}, Case{"listen button", true}}) {
        SCOPED_TRACE(c.name);
        start(true);
        audioPlayerDidFinishPlaying();  // the introduction ends: word 1 plays, the page lock is clear
        if (c.byListenButton) {
            audioPlayerDidFinishPlaying();
            audioRecorderDidFinishRecording();
            stage.tap(kListenButton);
        }
        ASSERT_TRUE(layer()->listenBusy());
        ASSERT_FALSE(layer()->pageBusy());

        int voices = stage.hostCallCount("playVoice");
        stage.tap(GameStage::centreOf(button(kNext)));  // the host stops word 1, never to report its end
        stage.wait(1.0);
        EXPECT_EQ(layer()->wordIndex(), 2);
        EXPECT_EQ(stage.hostCallCount("playVoice"), voices + 1) << "word 2 is read";

        audioPlayerDidFinishPlaying();
        audioRecorderDidFinishRecording();
        EXPECT_EQ(layer()->cycleState(), SKFollowRead::kIdle);
        stage.tap(kListenButton);
        EXPECT_EQ(stage.hostCallCount("playVoice"), voices + 2) << "and the listen button still works";
    }
}

TEST_F(FollowRead, TheListenButtonRepeatsTheWordOnlyWhenNoneIsPlaying) {
    start(true);
    playOneWord();
    int voices = stage.hostCallCount("playVoice");
    stage.tap(kListenButton);
    EXPECT_EQ(voiceCalls().back(), "playVoice");
    EXPECT_EQ(stage.hostCallCount("playVoice"), voices + 1);
    EXPECT_EQ(layer()->cycleState(), SKFollowRead::kWordPlaying);
    EXPECT_EQ(button(kNext)->numberOfRunningActions(), 0) << "the page button stops blinking";

    stage.tap(kListenButton);  // while the word plays
    EXPECT_EQ(stage.hostCallCount("playVoice"), voices + 1);

    audioPlayerDidFinishPlaying();  // and the cycle runs again
    EXPECT_EQ(voiceCalls().back(), "startRecord");
}

TEST_F(FollowRead, BackActsOnlyWhileTheCompanionWaits) {
    start(true);
    auto tryBack = [&](bool byKey) {
        if (byKey)
            stage.back();
        else
            stage.tap(kBackButton);
        stage.frames(2);
        return stage.runningLayerClass();
    };
    for (bool byKey : {true, false}) {
        EXPECT_EQ(tryBack(byKey), "SKFollowRead") << "introduction";
        audioPlayerDidFinishPlaying();
        EXPECT_EQ(tryBack(byKey), "SKFollowRead") << "word playing";
        audioPlayerDidFinishPlaying();
        EXPECT_EQ(tryBack(byKey), "SKFollowRead") << "listening";
        audioRecorderDidFinishRecording();
        int stops = stage.hostCallCount("foceExit");
        EXPECT_EQ(tryBack(byKey), "SKFollowReadMenu") << "idle";
        EXPECT_EQ(stage.hostCallCount("foceExit"), stops + 1);
        EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Stopped);
        if (!byKey) break;
        start(true);
    }
}

TEST_F(FollowRead, ARandomShowEveryEightSecondsWhileIdle) {
    struct Case {
        bool lion;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        {true, {"t10lion3.mp3", "t10lion1.mp3", "t10lion2.mp3"}},
        {false, {"t10catwait.wav", "t10catshake.mp3"}},
    };
    auto shows = [&](const Case& c) {
        int n = 0;
        for (const std::string& played : stage.effectsPlayed())
            n += std::count(c.sounds.begin(), c.sounds.end(), played) ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lion ? "lion" : "cat");
        start(c.lion);
        int before = shows(c);
        stage.wait(20);  // not idle yet: no show
        EXPECT_EQ(shows(c), before);
        playOneWord();

        stage.wait(7.9);
        EXPECT_EQ(shows(c), before);
        stage.wait(0.2);
        EXPECT_EQ(shows(c), before + 1);
        stage.frames(1);
        bool showing = false;
        for (const char* name : {"random_action1", "random_action2", "random_action3"})
            showing = showing || animalRuns(name);
        EXPECT_TRUE(showing);

        // Each change of the cycle starts the 8 s again: a show that was due in 2 s comes 8 s later.
        stage.wait(6);
        audioRecorderDidFinishRecording();
        stage.wait(7.9);
        EXPECT_EQ(shows(c), before + 1);
        stage.wait(0.2);
        EXPECT_EQ(shows(c), before + 2);
    }
}

TEST_F(FollowRead, ThreeTapsOnTheCompanionMakeItPointAndTheDecorationsHop) {
    start(false);
    playOneWord();
    Point companion = GameStage::centreOf(layer()->animal());
    stage.tap(companion);
    stage.tap(companion);
    turnAndHear(kNext);  // the count lives on across a page turn
    EXPECT_EQ(layer()->tapCount(), 2);
    stage.tap(companion);
    EXPECT_EQ(layer()->tapCount(), 0);
    stage.frames(1);
    EXPECT_TRUE(animalRuns("click_action")) << "it cuts the listening short";

    struct Decoration {
        int tag;
        const char* sound;
    };
    for (const Decoration& d : {Decoration{501, "t10clickpen.wav"}, Decoration{502, "t10clickpen.wav"},
                                Decoration{503, "t10clickeraser.wav"}}) {
        SCOPED_TRACE(d.tag);
        Node* item = button(d.tag);
        Point home = item->position();
        int played = stage.timesPlayed(d.sound);
        stage.tap(GameStage::centreOf(item));
        EXPECT_EQ(stage.timesPlayed(d.sound), played + 1);
        stage.wait(0.05);
        EXPECT_GT(item->position().y, home.y);
        stage.wait(0.4);
        EXPECT_FLOAT_EQ(item->position().y, home.y);
    }
}

// -- leaving -------------------------------------------------------------------------------------

TEST_F(FollowRead, LeavingLetsTheLayerGo) {
    start(true);
    playOneWord();
    engine::RefPtr<SKFollowRead> held(layer());
    stage.back();
    stage.frames(3);
    ASSERT_EQ(stage.runningLayerClass(), "SKFollowReadMenu");
    EXPECT_EQ(SKFollowRead::shareSKFollowRead(), nullptr);
    EXPECT_EQ(held->animalAction("wait"), nullptr);
    EXPECT_EQ(held->referenceCount(), 1) << "nothing but this test holds the layer that left";
    // The host's late reports reach nobody.
    audioPlayerDidFinishPlaying();
    audioRecorderDidFinishRecording();
    EXPECT_EQ(stage.hostCallCount("startRecord"), 1);
}

TEST_F(FollowRead, ALayerLeavingDoesNotUnregisterItsSuccessor) {
    start(true);
    engine::Scene* next = SKFollowRead::scene(false);  // built while the first is still on the stage
    engine::Director::shared().replaceScene(next);
    stage.frames(2);
    ASSERT_EQ(stage.runningLayerClass(), "SKFollowRead");
    ASSERT_NE(SKFollowRead::shareSKFollowRead(), nullptr);
    EXPECT_FALSE(SKFollowRead::shareSKFollowRead()->isLion());
    EXPECT_EQ(SKFollowRead::shareSKFollowRead(), layer());
}

// -- the menu ------------------------------------------------------------------------------------

class FollowReadMenu : public FollowRead {
protected:
    void openMenu() {
        stage.start(SKFollowReadMenu::scene());
        stage.frames(1);
        ASSERT_EQ(stage.runningLayerClass(), "SKFollowReadMenu");
    }
    Point centreOfTag(int tag) { return GameStage::centreOf(stage.runningLayer()->getChildByTag(tag)); }
};

TEST_F(FollowReadMenu, TheChildPicksTheCompanion) {
    struct Case {
        int tag;
        bool lion;
    };
    for (const Case& c : {Case{10, true}, Case{20, false}}) {
        SCOPED_TRACE(c.tag);
        int titles = stage.timesPlayed("titlefollowme.mp3");
        openMenu();
        EXPECT_EQ(stage.timesPlayed("titlefollowme.mp3"), titles + 1);
        int voices = stage.hostCallCount("playVoice");
        stage.down(centreOfTag(c.tag));
        // Built in the tap: its introduction is already asked for.
        EXPECT_EQ(stage.hostCallCount("playVoice"), voices + 1);
        stage.up(centreOfTag(c.tag));
        stage.frames(2);
        ASSERT_NE(layer(), nullptr);
        EXPECT_EQ(layer()->isLion(), c.lion);
    }
}

TEST_F(FollowReadMenu, BackGoesHomeAndTheTitleIsSpokenOnEveryReturn) {
    openMenu();
    stage.back();
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");

    openMenu();
    stage.tap(kBackButton);
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");

    start(true);
    playOneWord();
    stage.back();
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "SKFollowReadMenu");
    EXPECT_EQ(stage.timesPlayed("titlefollowme.mp3"), 3);
}

TEST_F(FollowReadMenu, AfterAChoiceNothingElseAnswers) {
    openMenu();
    auto* menu = stage.layer<SKFollowReadMenu>();
    engine::RefPtr<SKFollowReadMenu> held(menu);
    stage.down(centreOfTag(10));  // the scene change waits for the next frame
    EXPECT_FALSE(menu->isTouchEnabled());
    auto* back = dynamic_cast<engine::Layer*>(menu->getChildByTag(9898));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isTouchEnabled());
}

}  // namespace

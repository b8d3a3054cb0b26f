#include "words/SCTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "home/UnitSence.h"
#include "home/VTMainScene.h"
#include "rides/ride_stage.h"
#include "shell/SKWinLayer.h"

using engine::Node;
using engine::Point;
using ridetest::RideSceneTest;

namespace {

constexpr int kLion = 6;
constexpr int kCardTags[] = {7, 17, 27};
constexpr int kFlash = 100;
constexpr int kPictureTags[] = {23, 33, 43, 53};
constexpr const char* kWordSounds[] = {
    "unittitle.wav",   "pubseesaw.wav",      "pubbumpercars.wav", "pubmerrygoround.wav",
    "pubicecream.wav", "pubpopcorn.wav",     "pubballoon.wav",    "pubswing.wav",
    "pubslide.wav",    "pubferriswheel.wav", "pubtrampoline.wav", "pubrollercoaster.wav",
};

class TestGame : public RideSceneTest<SCTest> {
protected:
    SCTest* game() { return ride(); }
    Node* child(int tag) { return game()->getChildByTag(tag); }
    std::string lionFrame() { return stage.pictureOf(game(), kLion); }
    bool cardShown() {
        return std::any_of(std::begin(kCardTags), std::end(kCardTags), [&](int tag) { return child(tag); });
    }
    std::vector<int> pictureTags() {
        std::vector<int> tags;
        for (int tag : kPictureTags)
            if (child(tag)) tags.push_back(tag);
        return tags;
    }
    // Steps (at most 20 s) until the current question takes answers: the gifts hang and the word was asked.
    void openQuestion() {
        for (int i = 0;
             i < 20 * 60 && !(game()->giftsTouchable() == 1 && game()->askedWord() == game()->currentWord());
             ++i)
            stage.frames(1);
        ASSERT_EQ(game()->giftsTouchable(), 1) << "the question never opened";
    }
    void touchGift(int tag) {
        ASSERT_NE(child(tag), nullptr) << "no gift " << tag;
        stage.tap(GameStage::centreOf(child(tag)));
    }
    int wrongTag() {
        for (int tag : pictureTags())
            if (tag != game()->rightTag()) return tag;
        return 0;
    }
    // Answers the open question: right, or wrong twice.
    void answer(bool right) {
        if (right) {
            touchGift(game()->rightTag());
            return;
        }
        touchGift(wrongTag());
        for (int i = 0; i < 60 && game()->giftsTouchable() == 0; ++i) stage.frames(1);
        touchGift(wrongTag());
    }
    // Every frame the lion shows from now until its mood's stem changes (at most `seconds`).
    std::vector<std::string> moodFrames(const std::string& stem, double seconds = 3) {
        std::vector<std::string> shown;
        for (int i = 0; i < seconds * 60; ++i) {
            std::string frame = lionFrame();
            if (frame.rfind(stem, 0) != 0) break;
            if (shown.empty() || shown.back() != frame) shown.push_back(frame);
            stage.frames(1);
        }
        return shown;
    }
    static std::vector<std::string> series(const std::string& stem, int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".png");
        return names;
    }
    int wordSoundsPlayed() {
        int n = 0;
        for (const char* sound : kWordSounds) n += stage.timesPlayed(sound);
        return n;
    }
};

// Each question offers three or four different words, the asked one exactly once and with the tag
// of its place; words 10 and 11 only ever come as the answer; each gift shows its word's picture.
// Played to the end for several seeds, every answer right.
TEST(TestGameGifts, EveryQuestionOffersTheAskedWordOnceUnderTheRightTag) {
    std::set<std::size_t> counts;
    std::set<int> variants;
    for (long seed : {1, 2, 3, 7, 11, 42}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameStage::Options options = GameStage::defaults();
        options.seed = seed;
        ridetest::RideStage stage(options);
        stage.start(SCTest::scene());
        SCTest* game = stage.layer<SCTest>();
        ASSERT_NE(game, nullptr);
        EXPECT_GE(game->bgVariant(), 1);
        EXPECT_LE(game->bgVariant(), 3);
        std::vector<int> order = game->wordOrder();
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

        for (int question = 0; question < 12; ++question) {
            for (int i = 0; i < 20 * 60 && game->giftsTouchable() == 0; ++i) stage.frames(1);
            ASSERT_EQ(game->giftsTouchable(), 1);
            const std::vector<int>& words = game->giftWords();
            counts.insert(words.size());
            const int asked = game->currentWord();
            ASSERT_EQ(std::count(words.begin(), words.end(), asked), 1);
            EXPECT_EQ(std::set<int>(words.begin(), words.end()).size(), words.size());
            for (std::size_t k = 0; k < words.size(); ++k) {
                const int tag = 23 + 10 * static_cast<int>(k);
                if (words[k] == asked) {
                    EXPECT_EQ(game->rightTag(), tag);
                } else {
                    EXPECT_LT(words[k], 10) << "a wrong gift of word " << words[k];
                }
                EXPECT_EQ(stage.pictureOf(game, tag), "s89pic" + std::to_string(words[k] + 1) + ".png");
                EXPECT_NE(game->getChildByTag(tag - 1), nullptr) << "its board";
                EXPECT_NE(game->getChildByTag(tag - 2), nullptr) << "its stick";
            }
            EXPECT_EQ(game->getChildByTag(23 + 10 * static_cast<int>(words.size())), nullptr);
            EXPECT_EQ(stage.pictureOf(game, 0), "s89bg" + std::to_string(game->bgVariant()) + ".jpg");
            EXPECT_EQ(stage.pictureOf(game, 22), "s89board" + std::to_string(game->bgVariant()) + ".png");
            variants.insert(game->bgVariant());
            if (game->bgVariant() == 2) {
                EXPECT_EQ(game->getChildByTag(23)->position().y, game->getChildByTag(22)->position().y - 15);
            } else {
                EXPECT_EQ(game->getChildByTag(23)->position().y, game->getChildByTag(22)->position().y);
            }
            stage.tap(GameStage::centreOf(game->getChildByTag(game->rightTag())));
        }
        EXPECT_EQ(game->score(), 12);
        EXPECT_EQ(game->scoreLabel()->text(), "12");
        EXPECT_TRUE(stage.missing().empty());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{3, 4})) << "both numbers of gifts come up";
    EXPECT_EQ(variants, (std::set<int>{1, 2, 3})) << "every background comes up";
}

// The game as it opens: the waiting lion, the score at 0, the music; half a second later the
// gifts drop in from 600 points above and the lion says the word; the card follows 1.5 s later.
TEST_F(TestGame, TheGiftsDropInTheLionAsksAndTheCardShows) {
    EXPECT_EQ(lionFrame(), "s89wait1.png");
    EXPECT_EQ(game()->scoreLabel()->text(), "0");
    EXPECT_EQ(stage.audio().music(), "s65backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
    EXPECT_TRUE(pictureTags().empty());

    stage.at(0.55);
    ASSERT_FALSE(pictureTags().empty());
    EXPECT_GT(child(23)->position().y, 600) << "still falling";
    EXPECT_EQ(stage.timesPlayed("s65carddown.mp3"), 1);
    EXPECT_EQ(wordSoundsPlayed(), 0);
    stage.at(0.85);
    EXPECT_EQ(stage.timesPlayed(kWordSounds[game()->currentWord()]), 1);
    EXPECT_EQ(game()->lionStyle(), SCTest::kSaying);
    EXPECT_LT(child(23)->position().y, 600) << "hanging in place";
    EXPECT_EQ(game()->giftsTouchable(), 0);
    EXPECT_FALSE(cardShown());

    openQuestion();
    EXPECT_EQ(game()->askedWord(), game()->currentWord());
    const std::string n = std::to_string(game()->currentWord() + 1);
    EXPECT_EQ(stage.pictureOf(game(), 7), "s89word" + n + ".png");
    EXPECT_EQ(stage.pictureOf(game(), 17), "s89pic" + n + ".png");
    EXPECT_FLOAT_EQ(child(17)->scale(), 0.7f);
    EXPECT_EQ(stage.pictureOf(game(), 27), "s80dialogbox.png");
}

// A right gift: the chime, the card goes, the score and its label count it, the happy lion, the
// sparkle on the gift; 2 s later the gifts fly up and the next question comes.
TEST_F(TestGame, ARightAnswerScoresSparklesAndMovesOn) {
    openQuestion();
    const int right = game()->rightTag();
    const Point at = child(right)->position();
    touchGift(right);
    EXPECT_EQ(game()->score(), 1);
    EXPECT_EQ(game()->scoreLabel()->text(), "1");
    EXPECT_EQ(game()->tries(), 1);
    EXPECT_EQ(game()->askedWord(), 100);
    EXPECT_EQ(game()->giftsTouchable(), 0);
    EXPECT_EQ(stage.timesPlayed("s65right.mp3"), 1);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(game()->lionStyle(), SCTest::kHappy);
    auto* flash = dynamic_cast<engine::ParticleSystem*>(child(kFlash));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->position(), at);
    EXPECT_EQ(flash->zOrder(), 1);
    EXPECT_TRUE(flash->isBlendAdditive());
    EXPECT_TRUE(flash->autoRemoveOnFinish());

    touchGift(right);  // a second touch is no answer
    EXPECT_EQ(game()->score(), 1);
    EXPECT_EQ(game()->tries(), 1);

    stage.wait(1.9);
    EXPECT_EQ(stage.timesPlayed("s65cardseekvoice.wav"), 0);
    stage.wait(0.2);
    EXPECT_EQ(stage.timesPlayed("s65cardseekvoice.wav"), 1);
    EXPECT_EQ(game()->tries(), 0);
    EXPECT_EQ(game()->questionInPhase(), 1);
    stage.frames(3);
    for (int tag : pictureTags()) EXPECT_EQ(child(tag)->position().y, 1100);
    openQuestion();
    EXPECT_EQ(game()->currentWord(), game()->wordOrder()[1]);
    EXPECT_EQ(game()->score(), 1);
}

// A first wrong gift: the buzz and the lion's "no"; touches wait 0.5 s, then the right gift still
// counts.
TEST_F(TestGame, OneWrongThenRightStillScores) {
    openQuestion();
    touchGift(wrongTag());
    EXPECT_EQ(stage.timesPlayed("s65wrong.mp3"), 1);
    EXPECT_EQ(game()->lionStyle(), SCTest::kNo);
    EXPECT_EQ(game()->tries(), 1);
    EXPECT_EQ(game()->score(), 0);
    EXPECT_TRUE(cardShown()) << "the question is still open";
    touchGift(game()->rightTag());
    EXPECT_EQ(game()->score(), 0) << "no answer before the second chance";
    stage.wait(0.5);
    EXPECT_EQ(game()->giftsTouchable(), 1);
    touchGift(game()->rightTag());
    EXPECT_EQ(game()->score(), 1);
    EXPECT_EQ(game()->tries(), 2);
    EXPECT_EQ(stage.timesPlayed("s65right.mp3"), 1);
}

// A second wrong gift ends the question: the card goes, the lion says no, then is sad, and the
// next question follows without a point.
TEST_F(TestGame, TwoWrongsMakeTheLionSadAndEndTheQuestion) {
    openQuestion();
    const int asked = game()->currentWord();
    answer(false);
    EXPECT_EQ(game()->tries(), 2);
    EXPECT_EQ(game()->askedWord(), 100);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(stage.timesPlayed("s65wrong.mp3"), 2);
    EXPECT_EQ(game()->lionStyle(), SCTest::kNo);
    touchGift(game()->rightTag());
    EXPECT_EQ(game()->score(), 0) << "no third try";

    EXPECT_EQ(moodFrames("s89no").back(), "s89no4.png");
    stage.wait(0.5);
    EXPECT_EQ(game()->lionStyle(), SCTest::kSad);
    EXPECT_EQ(stage.timesPlayed("s65lionsad.wav"), 1);
    stage.wait(1.0);
    EXPECT_EQ(stage.timesPlayed("s65cardseekvoice.wav"), 1);
    EXPECT_EQ(game()->tries(), 0);
    openQuestion();
    EXPECT_EQ(game()->score(), 0);
    EXPECT_EQ(game()->questionInPhase(), 1);
    EXPECT_EQ(stage.timesPlayed(kWordSounds[asked]), 1) << "the word was not said again";
}

// Each mood plays its frames once, with its sound, and the lion goes back to waiting; the sad lion
// waits for the next question.
TEST_F(TestGame, TheLionsMoodsPlayTheirFramesAndSounds) {
    auto soundsSince = [&](std::size_t from) {
        std::vector<std::string> all = stage.effectsPlayed();
        return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
    };
    auto playedOneOf = [&](std::size_t from, std::set<std::string> sounds) {
        int n = 0;
        for (const std::string& s : soundsSince(from)) n += sounds.count(s);
        return n;
    };
    EXPECT_EQ(moodFrames("s89wait", 0.65), series("s89wait", 7));
    stage.at(0.82);
    ASSERT_EQ(game()->lionStyle(), SCTest::kSaying);
    EXPECT_EQ(moodFrames("s89say"), series("s89say", 11));
    EXPECT_EQ(game()->lionStyle(), SCTest::kWaiting);

    // Pointing: touched while touchable; touchable again once the pointing is over.
    openQuestion();
    ASSERT_EQ(game()->lionTouchable(), 1);
    std::size_t before = stage.effectsPlayed().size();
    stage.tap(GameStage::centreOf(child(kLion)));
    EXPECT_EQ(soundsSince(before), (std::vector<std::string>{"s65pointlion.mp3"}));
    EXPECT_EQ(game()->lionTouchable(), 0);
    stage.tap(GameStage::centreOf(child(kLion)));
    EXPECT_EQ(stage.timesPlayed("s65pointlion.mp3"), 1) << "not again while it points";
    EXPECT_EQ(moodFrames("s89point"), series("s89point", 8));
    EXPECT_EQ(game()->lionStyle(), SCTest::kWaiting);
    EXPECT_EQ(game()->lionTouchable(), 1);

    stage.frames(2);  // the waiting lion's own step back comes one frame after it is made
    before = stage.effectsPlayed().size();
    touchGift(wrongTag());
    EXPECT_EQ(playedOneOf(before, {"s65aoh.mp3", "s65nonono.mp3"}), 1);
    EXPECT_EQ(moodFrames("s89no"), series("s89no", 4));
    EXPECT_EQ(game()->lionStyle(), SCTest::kWaiting);

    stage.wait(0.2);
    ASSERT_EQ(game()->giftsTouchable(), 1);
    before = stage.effectsPlayed().size();
    touchGift(game()->rightTag());
    EXPECT_EQ(playedOneOf(before, {"s65yippee.mp3", "s65good.mp3", "s65welldone.mp3"}), 1);
    EXPECT_EQ(moodFrames("s89happy"), series("s89happy", 10));
    EXPECT_EQ(game()->lionStyle(), SCTest::kWaiting);

    openQuestion();
    answer(false);
    EXPECT_EQ(moodFrames("s89no").size(), 4u);
    for (int i = 0; i < 60 && game()->lionStyle() != SCTest::kSad; ++i) stage.frames(1);
    EXPECT_EQ(stage.timesPlayed("s65lionsad.wav"), 1);
    EXPECT_EQ(moodFrames("s89sad"), series("s89sad", 4));
    EXPECT_EQ(game()->lionStyle(), SCTest::kWaiting) << "back to waiting with the next question";
    EXPECT_EQ(game()->tries(), 0);
}

// A step back to waiting set by an earlier mood reads the hold of the mood shown when it runs: the
// lion that already waits again is left as it is.
TEST_F(TestGame, ALateStepBackToWaitingLeavesAWaitingLionAlone) {
    stage.at(0.85);  // saying: its step back comes at 1.9 s
    ASSERT_EQ(game()->lionStyle(), SCTest::kSaying);
    stage.tap(GameStage::centreOf(child(kLion)));  // pointing: its own step back comes 0.8 s later
    ASSERT_EQ(game()->lionStyle(), SCTest::kPointing);
    stage.at(1.8);
    ASSERT_EQ(game()->lionStyle(), SCTest::kWaiting);
    engine::RefPtr<Node> waiting(child(kLion));  // held, so a new lion cannot take its address
    stage.at(2.0);
    EXPECT_EQ(child(kLion), waiting.get()) << "the waiting lion was not made again";
}

// The sign only clicks; the back key and the back button go home.
TEST_F(TestGame, TheSignClicksAndBackGoesHome) {
    openQuestion();
    std::size_t before = stage.effectsPlayed().size();
    stage.tap(GameStage::centreOf(game()->signButton()));
    std::vector<std::string> all = stage.effectsPlayed();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"pubclick.mp3"}));
    EXPECT_EQ(game()->tries(), 0);
    EXPECT_EQ(game()->giftsTouchable(), 1);
    EXPECT_EQ(SCTest::rewardCountFor(0), 0);
    for (auto [score, rewards] : {std::pair{1, 1}, {3, 1}, {4, 1}, {7, 1}, {8, 2}, {12, 3}})
        EXPECT_EQ(SCTest::rewardCountFor(score), rewards) << "score " << score;

    stage.back();
    stage.frames(1);
    EXPECT_NE(stage.layer<VTMainScene>(), nullptr);
    EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Stopped);
    bool released = false;
    for (const engine::AudioEvent& e : stage.audio().events())
        released |= e.op == "stopMusic" && e.releaseData;
    EXPECT_TRUE(released) << "the game's music stopped and released";

    engine::Director::shared().replaceScene(SCTest::scene());
    stage.frames(1);
    ASSERT_NE(game(), nullptr);
    stage.tap({64, 719});
    stage.frames(1);
    EXPECT_NE(stage.layer<VTMainScene>(), nullptr);
}

// The first six questions show the card; the second six ask the same words by ear in a new order.
// The first of them, left unanswered, hears its word again after 10 s (later ones may hear it
// sooner: an earlier question's repeat is not called off by its answer).
TEST_F(TestGame, ThePhasesAskTheSameSixWordsAndByEarRepeatTheWord) {
    std::vector<int> first, second;
    for (int q = 0; q < 6; ++q) {
        openQuestion();
        EXPECT_EQ(game()->phase(), 1);
        EXPECT_TRUE(cardShown());
        first.push_back(game()->currentWord());
        answer(q % 2 == 0);
    }
    openQuestion();
    EXPECT_EQ(game()->phase(), 2);
    EXPECT_EQ(game()->wordOrder().size(), 6u);
    const char* word = kWordSounds[game()->currentWord()];
    const int said = stage.timesPlayed(word);
    stage.wait(9.5);
    EXPECT_EQ(stage.timesPlayed(word), said);
    stage.wait(1.0);
    EXPECT_EQ(stage.timesPlayed(word), said + 1) << "said once more";
    EXPECT_EQ(game()->lionStyle(), SCTest::kSaying);

    for (int q = 0; q < 6; ++q) {
        openQuestion();
        EXPECT_EQ(game()->phase(), 2);
        EXPECT_EQ(game()->questionInPhase(), q);
        EXPECT_FALSE(cardShown()) << "by ear only";
        second.push_back(game()->currentWord());
        answer(true);
    }
    std::vector<int> sortedFirst = first, sortedSecond = second;
    std::sort(sortedFirst.begin(), sortedFirst.end());
    std::sort(sortedSecond.begin(), sortedSecond.end());
    EXPECT_EQ(sortedFirst, sortedSecond);
    EXPECT_NE(first, second) << "in a new order";
}

// After the twelfth question, whatever the score, the win celebration follows, then the unit page.
TEST_F(TestGame, TheTwelfthQuestionEndsInTheCelebrationWithAnyScore) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "every answer right" : "every answer wrong twice");
        if (!game()) {
            engine::Director::shared().replaceScene(SCTest::scene());
            stage.frames(1);
        }
        ASSERT_NE(game(), nullptr);
        for (int question = 1; question <= 12; ++question) {
            openQuestion();
            answer(right);
            if (question < 12) {
                EXPECT_NE(game(), nullptr) << "still playing after question " << question;
            }
        }
        const int score = right ? 12 : 0;
        EXPECT_EQ(game()->score(), score);
        EXPECT_EQ(game()->scoreLabel()->text(), std::to_string(score));
        EXPECT_EQ(game()->phase(), 2);
        EXPECT_EQ(game()->questionInPhase(), 5);
        for (int i = 0; i < 10 * 60 && game(); ++i) stage.frames(1);
        EXPECT_NE(stage.layer<SKWinLayer>(), nullptr);
        EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Stopped);
        for (int i = 0; i < 10 * 60 && !stage.layer<UnitSence>(); ++i) stage.frames(1);
        EXPECT_NE(stage.layer<UnitSence>(), nullptr);
    }
    EXPECT_EQ(std::count(stage.sceneChanges().begin(), stage.sceneChanges().end(), "SKWinLayer"), 2);
}

// The repeat of a question by ear is said only to a waiting or pointing lion: one that is saying
// no to a first wrong gift when the repeat comes stays silent.
TEST_F(TestGame, ARepeatFindingTheLionSayingNoIsNotSaid) {
    for (int q = 0; q < 6; ++q) {
        openQuestion();
        answer(true);
    }
    openQuestion();
    ASSERT_EQ(game()->phase(), 2);
    const char* word = kWordSounds[game()->currentWord()];
    const int said = stage.timesPlayed(word);
    stage.wait(9.8);
    touchGift(wrongTag());
    ASSERT_EQ(game()->lionStyle(), SCTest::kNo);
    stage.wait(0.4);
    EXPECT_EQ(stage.timesPlayed(word), said);
    EXPECT_EQ(game()->askedWord(), game()->currentWord()) << "the question is still open";
}

// A game whose rewards carry a sticker each: every call fills the one list it is given.
class StickerTest : public SCTest {
public:
    void addReward(std::vector<std::string>& stickers) override {
        stickers.push_back("sticker" + std::to_string(stickers.size() + 1) + ".png");
        lastStickers = stickers;
    }
    std::vector<std::string> lastStickers;
};

// The sign counts the rewards of the score so far, one call each, into one list.
TEST_F(TestGame, TheSignCountsOneRewardPerFourRightAnswers) {
    // The game of the fixture goes first: a leaving game takes its frames out of the cache.
    engine::Director::shared().replaceScene(engine::make<engine::Scene>());
    stage.frames(2);
    engine::Director::shared().replaceScene(engine::Scene::withLayer<StickerTest>());
    stage.frames(1);
    auto* game = stage.layer<StickerTest>();
    ASSERT_NE(game, nullptr);
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {0, {}},
        {1, {"sticker1.png"}},
        {4, {"sticker1.png"}},
        {8, {"sticker1.png", "sticker2.png"}},
    };
    int score = 0;
    for (const auto& [wanted, stickers] : expected) {
        for (; score < wanted; ++score) {
            openQuestion();
            touchGift(game->rightTag());
        }
        ASSERT_EQ(game->score(), wanted);
        game->lastStickers.clear();
        stage.tap(GameStage::centreOf(game->signButton()));
        EXPECT_EQ(game->lastStickers, stickers) << "score " << wanted;
    }
}

}  // namespace

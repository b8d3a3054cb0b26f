#include "words/SKPractice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "home/VTMainScene.h"
#include "rides/ride_stage.h"

using engine::Node;
using engine::Point;
using ridetest::RideSceneTest;
using ridetest::RideStage;

namespace {

constexpr int kFirstRoundPrompt = 100;
constexpr int kSecondRoundPrompt = 200;
constexpr int kWordPrompt = 300;
constexpr int kCard = 400;
constexpr Point kSlotCentre{752, 339};
constexpr Point kCardPlace{751, 346};
constexpr Point kBesideTheCards{500, 200};  // in the prompt area, clear of the slot and the cards

// Word n of the quiz is heard from entry n - 1.
const char* const kWordSounds[12] = {
    "pubballoon.wav",      "pubtrampoline.wav", "pubseesaw.wav",        "pubbumpercars.wav",
    "pubmerrygoround.wav", "pubicecream.wav",   "pubslide.wav",         "unittitle.wav",
    "pubpopcorn.wav",      "pubswing.wav",      "pubrollercoaster.wav", "pubferriswheel.wav",
};

// What a quiz test looks at: the sheet's sprites by tag, the cards in the tray, drags.
class QuizView {
public:
    explicit QuizView(RideStage& stage) : stage_(stage) {}
    SKPractice* quiz() const { return stage_.layer<SKPractice>(); }
    Node* inSheet(int tag) const { return quiz()->sheet()->getChildByTag(tag); }
    Node* card(int word) const { return inSheet(kCard + word); }
    bool shown(int tag) const {
        Node* node = inSheet(tag);
        return node && node->isVisible();
    }
    // The shown sprites among tags base+1 ... base+12, as word numbers.
    std::vector<int> shownWords(int base) const {
        std::vector<int> words;
        for (int word = 1; word <= 12; ++word)
            if (shown(base + word)) words.push_back(word);
        return words;
    }
    // A card in the tray that is not the answer's.
    int otherCard() const {
        for (int word : shownWords(kCard))
            if (word != quiz()->answer()) return word;
        return 0;
    }
    void drop(int word, Point to) { stage_.drag(GameStage::centreOf(card(word)), to, 0.2); }
    int sparkles() const {
        int count = 0;
        for (const auto& child : quiz()->children())
            if (dynamic_cast<engine::ParticleSystem*>(child.get())) ++count;
        return count;
    }

private:
    RideStage& stage_;
};

class PracticeQuiz : public RideSceneTest<SKPractice> {
protected:
    QuizView view{stage};
};

// The cards of a first question, by the values the generator gives it. The first of the 24 draws
// of the two shuffles picks the first answer; after the shuffles come three draws for the heights
// (an index into the heights left), then one draw (1..12) per other card.
struct Placement {
    int answer;
    int heightDraws[2];
    int firstDraw, secondDraw;
    int first, second;
    float answerY, firstY, secondY;
};

// Sets the generator's whole 48-bit state from a number. (srand48 fixes the state's low 16 bits, so
// the low bits of its draws, and with them the draws mod 12, repeat with a period of 8 seeds.)
void seedState(unsigned long long n) {
    unsigned long long x = n * 0x9E3779B97F4A7C15ULL;
    unsigned short state[3] = {static_cast<unsigned short>(x), static_cast<unsigned short>(x >> 16),
                               static_cast<unsigned short>(x >> 32)};
    seed48(state);
}

// A fixed generator state whose draws are those of the row.
unsigned long long stateFor(const Placement& row) {
    for (unsigned long long n = 1;; ++n) {
        seedState(n);
        long v[29];
        for (long& value : v) value = lrand48();
        if (v[0] % 12 == row.answer - 1 && v[24] % 3 == row.heightDraws[0] &&
            v[25] % 2 == row.heightDraws[1] && v[27] % 12 == row.firstDraw - 1 &&
            v[28] % 12 == row.secondDraw - 1)
            return n;
    }
}

TEST(PracticeCards, ThreeDifferentCardsInTheTrayByTheDraws) {
    const Placement rows[] = {
        // plain draws
        {5, {0, 0}, 9, 2, 9, 2, 640, 358, 128},
        // the first other card drawn on the answer steps on; the second drawn on it steps on again
        {5, {2, 1}, 5, 6, 6, 7, 128, 358, 640},
        // 12 is followed by 1: past the answer, then past the answer and the first other card
        {12, {1, 0}, 12, 12, 1, 2, 358, 640, 128},
        // the second drawn on the first other card steps past it and the answer
        {11, {2, 0}, 12, 11, 12, 1, 128, 640, 358},
        {1, {0, 1}, 2, 1, 2, 3, 640, 128, 358},
        {12, {1, 1}, 11, 11, 11, 1, 358, 128, 640},
    };
    for (const Placement& row : rows) {
        SCOPED_TRACE("answer " + std::to_string(row.answer) + ", draws " + std::to_string(row.firstDraw) +
                     " " + std::to_string(row.secondDraw));
        RideStage stage;
        seedState(stateFor(row));
        stage.start(SKPractice::scene());
        QuizView view(stage);
        ASSERT_NE(view.quiz(), nullptr);

        EXPECT_EQ(view.quiz()->answer(), row.answer);
        EXPECT_EQ(stage.effectsPlayed(), std::vector<std::string>{kWordSounds[row.answer - 1]});
        std::vector<int> expected{row.answer, row.first, row.second};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(view.shownWords(kCard), expected);
        const std::pair<int, float> places[] = {
            {row.answer, row.answerY}, {row.first, row.firstY}, {row.second, row.secondY}};
        for (auto [word, y] : places) {
            SCOPED_TRACE(word);
            EXPECT_EQ(view.card(word)->position(), Point(157, y));
            EXPECT_FLOAT_EQ(view.card(word)->scale(), 0.68f);
        }
        for (int word = 1; word <= 12; ++word) {
            if (!view.shown(kCard + word)) {
                EXPECT_EQ(view.card(word)->position().x, -1000) << word;
            }
        }
        EXPECT_EQ(view.shownWords(kFirstRoundPrompt), std::vector<int>{row.answer});
        EXPECT_EQ(view.shownWords(kWordPrompt), std::vector<int>{row.answer});
        EXPECT_TRUE(view.shownWords(kSecondRoundPrompt).empty());
        EXPECT_TRUE(stage.missing().empty());
    }
}

TEST_F(PracticeQuiz, TheAnswersCardInTheSlotStaysWithASparkleAndTheNextQuestionFollows2sLater) {
    EXPECT_EQ(stage.audio().music(), "s88backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
    const int answer = view.quiz()->answer();
    const int next = view.quiz()->questionQueue().front();
    const int other = view.otherCard();
    const Point otherPlace = view.card(other)->position();

    stage.down(GameStage::centreOf(view.card(answer)));
    EXPECT_EQ(view.card(answer)->zOrder(), 5) << "a picked card is raised over the others";
    stage.move({700, 400});
    EXPECT_EQ(view.card(answer)->position(), Point(700, 400));
    const std::size_t before = stage.effectsPlayed().size();
    stage.up(kSlotCentre);

    EXPECT_EQ(view.card(answer)->position(), kCardPlace);
    EXPECT_FLOAT_EQ(view.card(answer)->scale(), 1.0f);
    EXPECT_FALSE(view.quiz()->canPick());
    EXPECT_TRUE(view.shownWords(kFirstRoundPrompt).empty())
        << "the first round's prompt gives way to the card";
    EXPECT_EQ(view.shownWords(kWordPrompt), std::vector<int>{answer});
    std::vector<std::string> played = stage.effectsPlayed();
    EXPECT_EQ(std::vector<std::string>(played.begin() + long(before), played.end()),
              (std::vector<std::string>{"s88right.mp3", kWordSounds[answer - 1]}))
        << "the chime and the word start together";
    ASSERT_EQ(view.sparkles(), 1);
    for (const auto& child : view.quiz()->children())
        if (dynamic_cast<engine::ParticleSystem*>(child.get())) {
            EXPECT_EQ(child->position(), kCardPlace);
            EXPECT_EQ(child->zOrder(), 1000);
        }

    // While the card sits in the slot the others stay where they are.
    view.drop(other, kSlotCentre);
    EXPECT_EQ(view.card(other)->position(), otherPlace);
    EXPECT_EQ(view.card(answer)->position(), kCardPlace);
    EXPECT_EQ(stage.timesPlayed("s88wrong.wav"), 0);

    stage.at(1.9);
    EXPECT_EQ(view.quiz()->answer(), answer);
    stage.at(2.6);
    EXPECT_EQ(view.quiz()->answer(), next);
    EXPECT_TRUE(view.quiz()->canPick());
    EXPECT_EQ(stage.timesPlayed(kWordSounds[next - 1]), next == answer ? 3 : 1);
    EXPECT_EQ(view.shownWords(kFirstRoundPrompt), std::vector<int>{next});
    EXPECT_EQ(view.shownWords(kCard).size(), 3u);
    if (!view.shown(kCard + answer)) {
        EXPECT_EQ(view.card(answer)->position().x, -1000);
    }
    stage.wait(3);
    EXPECT_EQ(view.sparkles(), 0) << "the sparkle removes itself";
}

// Each word is asked once in each round of twelve, with the first round's prompt (which gives way to the
// card) or the second's (which stays); 2 s after the 24th right answer the celebration comes, and after
// it the unit page.
TEST_F(PracticeQuiz, TwentyFourQuestionsEachWordOncePerRoundThenTheWinAndTheUnitPage) {
    std::vector<int> asked;
    for (int question = 1; question <= 24; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_NE(view.quiz(), nullptr);
        const int answer = view.quiz()->answer();
        asked.push_back(answer);
        const bool firstRound = question <= 12;
        const int prompt = firstRound ? kFirstRoundPrompt : kSecondRoundPrompt;
        EXPECT_EQ(view.shownWords(prompt), std::vector<int>{answer});
        EXPECT_TRUE(view.shownWords(firstRound ? kSecondRoundPrompt : kFirstRoundPrompt).empty());
        std::vector<int> cards = view.shownWords(kCard);
        EXPECT_EQ(cards.size(), 3u);
        EXPECT_NE(std::find(cards.begin(), cards.end(), answer), cards.end());

        view.drop(answer, kSlotCentre);
        EXPECT_EQ(view.card(answer)->position(), kCardPlace);
        EXPECT_EQ(view.shown(prompt + answer), !firstRound);
        EXPECT_TRUE(view.shown(kWordPrompt + answer));
        if (question < 24) stage.wait(2.1);
    }
    for (auto round : {asked.begin(), asked.begin() + 12}) {
        std::vector<int> words(round, round + 12);
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
    EXPECT_EQ(stage.timesPlayed("s88right.mp3"), 24);
    EXPECT_EQ(stage.timesPlayed("s88wrong.wav"), 0);

    stage.wait(1.9);
    EXPECT_EQ(stage.runningLayerClass(), "SKPractice");
    stage.wait(0.2);
    EXPECT_EQ(stage.runningLayerClass(), "SKWinLayer");
    EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Stopped);
    stage.wait(3.6);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    const std::vector<std::string> ending{"SKPractice", "SKWinLayer", "UnitSence"};
    ASSERT_GE(stage.sceneChanges().size(), ending.size());
    EXPECT_EQ(std::vector<std::string>(stage.sceneChanges().end() - 3, stage.sceneChanges().end()), ending);
}

// Only the answer's card let go inside the slot (its edges count) is right; every other drop sends
// the card straight back with the buzz, as often as the child likes.
TEST_F(PracticeQuiz, EveryOtherDropSendsTheCardBackWithTheBuzz) {
    struct Drop {
        const char* what;
        bool answersCard;
        Point at;
        bool right;
    };
    const Drop drops[] = {
        {"another card in the slot", false, kSlotCentre, false},
        {"another card on the slot's corner", false, {621, 211}, false},
        {"left of the slot", true, {620, 339}, false},
        {"above the slot", true, {752, 468}, false},
        {"below the slot", true, {752, 210}, false},
        {"on the lion", true, {480, 300}, false},
        {"back in the tray", true, {157, 358}, false},
        {"the slot's lower-left corner", true, {621, 211}, true},
        {"the slot's upper-right corner", true, {884, 467}, true},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        RideStage fresh;
        fresh.start(SKPractice::scene());
        QuizView quiz(fresh);
        const int answer = quiz.quiz()->answer();
        const int word = drop.answersCard ? answer : quiz.otherCard();
        const Point home = quiz.card(word)->position();

        for (int attempt = 0; attempt < (drop.right ? 1 : 2); ++attempt) quiz.drop(word, drop.at);
        if (drop.right) {
            EXPECT_EQ(quiz.card(word)->position(), kCardPlace);
            EXPECT_EQ(fresh.timesPlayed("s88right.mp3"), 1);
            EXPECT_EQ(fresh.timesPlayed("s88wrong.wav"), 0);
            continue;
        }
        EXPECT_EQ(quiz.card(word)->position(), home);
        EXPECT_EQ(quiz.card(word)->zOrder(), 3);
        EXPECT_FLOAT_EQ(quiz.card(word)->scale(), 0.68f);
        EXPECT_EQ(fresh.timesPlayed("s88wrong.wav"), 2);
        EXPECT_EQ(fresh.timesPlayed("s88right.mp3"), 0);
        EXPECT_EQ(quiz.sparkles(), 0);
        EXPECT_EQ(quiz.quiz()->answer(), answer);
        EXPECT_TRUE(quiz.quiz()->canPick());
        EXPECT_EQ(quiz.shownWords(kFirstRoundPrompt), std::vector<int>{answer});
        EXPECT_TRUE(fresh.missing().empty());
    }
}

TEST_F(PracticeQuiz, TouchingThePromptRepeatsTheWordAtMostOnceEvery2s) {
    const std::string word = kWordSounds[view.quiz()->answer() - 1];
    stage.tap(kBesideTheCards);
    EXPECT_EQ(stage.timesPlayed(word), 2);
    EXPECT_FALSE(view.quiz()->canSay());
    stage.at(1.5);
    stage.tap({800, 500});
    EXPECT_EQ(stage.timesPlayed(word), 2);
    stage.at(2.2);
    EXPECT_TRUE(view.quiz()->canSay());
    stage.tap({800, 500});
    EXPECT_EQ(stage.timesPlayed(word), 3);
    stage.tap({1000, 600});  // outside the prompt
    stage.at(4.5);
    stage.tap({1000, 600});
    EXPECT_EQ(stage.timesPlayed(word), 3);
    EXPECT_EQ(stage.timesPlayed("s88wrong.wav"), 0) << "a touch that picks no card drops none";
}

TEST_F(PracticeQuiz, TheBackButtonAndTheBackKeyGoHome) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        RideStage fresh;
        fresh.start(SKPractice::scene());
        fresh.frames(1);
        if (key)
            fresh.back();
        else
            fresh.tap({64, 719});
        fresh.frames(2);
        EXPECT_EQ(fresh.runningLayerClass(), "VTMainScene");
        EXPECT_FALSE(fresh.audio().music() == "s88backgroundmusic.mp3" &&
                     fresh.audio().musicState() == engine::RecordingAudioBackend::MusicState::Playing)
            << "the quiz's music stops";
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ads_stage.h"
#include "engine/assets/file_utils.h"
#include "voice/voice_test_support.h"

namespace {

using engine::Point;

constexpr Point kPicture{640, 384};

int answerOf(const VTGrownUpGate* gate) {
    return gate->first() * gate->second();
}

// The answer's digits the other way round (no product of 3 to 9 reads the same both ways).
std::string wrongAnswer(const VTGrownUpGate* gate) {
    std::string right = std::to_string(answerOf(gate));
    return {right[1], right[0]};
}

// The banner shown and its picture tapped: the banner slides away and the gate opens over the page.
VTGrownUpGate* openedGate(AdsStage& stage) {
    EXPECT_NE(stage.showBanner(), nullptr);
    stage.tap(kPicture);
    stage.wait(0.3);
    return stage.gate();
}

// Each way out but the right answer closes the gate, sends nothing and says how it closed.
TEST(GrownUpGate, EveryWayOutButTheRightAnswerSendsNothing) {
    struct Case {
        const char* outcome;
        void (*leave)(AdsStage&);
    };
    const Case cases[] = {
        {"wrong answer", [](AdsStage& s) { s.enter(wrongAnswer(s.gate())); }},
        {"close button", [](AdsStage& s) { s.tap(GameStage::centreOf(s.gate()->closeButton())); }},
        {"back key", [](AdsStage& s) { s.back(); }},
        {"timed out", [](AdsStage& s) { s.wait(VTGrownUpGate::kTimeout); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        AdsStage stage;
        VTGrownUpGate* gate = openedGate(stage);
        ASSERT_NE(gate, nullptr);
        engine::RefPtr<VTGrownUpGate> held(gate);
        c.leave(stage);
        stage.frames(1);
        EXPECT_EQ(stage.gate(), nullptr);
        EXPECT_FALSE(engine::Director::shared().touchDispatcher().isRegistered(gate));
        EXPECT_FALSE(engine::Director::shared().keypadDispatcher().isRegistered(gate));
        EXPECT_TRUE(stage.downloads.empty());
        EXPECT_TRUE(stage.logged(std::string("VTGrownUpGate: closed, ") + c.outcome));
        EXPECT_EQ(stage.layer->touches, 0);
        EXPECT_TRUE(stage.missing().empty());
    }
}

TEST(GrownUpGate, ItWaitsTwentySecondsForAnAnswerStartedOrNot) {
    AdsStage stage;
    VTGrownUpGate* gate = openedGate(stage);
    ASSERT_NE(gate, nullptr);
    stage.enter(std::to_string(answerOf(gate)).substr(0, 1));
    EXPECT_EQ(gate->entered().size(), 1u);
    stage.wait(VTGrownUpGate::kTimeout - 0.2);
    EXPECT_EQ(stage.gate(), gate);
    stage.wait(0.3);
    EXPECT_EQ(stage.gate(), nullptr);
    EXPECT_TRUE(stage.logged("VTGrownUpGate: closed, timed out"));
}

// Every touch is the gate's while it is shown, on its panel, its dimmed surround or off the keys;
// a key acts when the finger is lifted on it, and a finger slid off it enters nothing.
TEST(GrownUpGate, ItTakesEveryTouchAndAKeyActsOnlyWhenReleasedOnIt) {
    AdsStage stage;
    VTGrownUpGate* gate = openedGate(stage);
    ASSERT_NE(gate, nullptr);
    for (Point p : {Point{20, 20}, Point{640, 560}, Point{1260, 750}, Point{187, 156}}) stage.tap(p);
    EXPECT_EQ(stage.layer->touches, 0);
    EXPECT_EQ(gate->entered(), "");

    Point key = GameStage::centreOf(gate->key(4));
    stage.down(key);
    stage.frames(1);
    EXPECT_TRUE(gate->key(4)->isSelected()) << "pressed while held";
    stage.move({key.x, key.y + 200});
    stage.up({key.x, key.y + 200});
    EXPECT_FALSE(gate->key(4)->isSelected());
    EXPECT_EQ(gate->entered(), "");

    stage.down(key);
    stage.down(GameStage::centreOf(gate->key(7)), 2);  // a second finger presses nothing
    stage.up(GameStage::centreOf(gate->key(7)), 2);
    stage.up(key);
    EXPECT_EQ(gate->entered(), "4");
    EXPECT_EQ(stage.layer->touches, 0);
}

// Of the hundred ways to tap two keys, exactly one passes a gate: each sequence below is tried on
// a new gate, with its own numbers, and must pass exactly when it reads that gate's product. The
// numbers are 3 to 9, never 3 × 3 (its product has one digit), new each time, and the same again
// for the same seed.
TEST(GrownUpGate, OnlyTheTwoDigitProductPassesAndTheNumbersAreNewEachTime) {
    AdsStage stage;
    std::vector<std::pair<int, int>> asked;
    for (int tapped = 0; tapped < 100; ++tapped) {
        SCOPED_TRACE(tapped);
        std::vector<std::string>::size_type before = stage.downloads.size();
        VTGrownUpGate* gate = VTGrownUpGate::open(stage.layer, [&] { stage.downloads.push_back("passed"); });
        ASSERT_NE(gate, nullptr);
        stage.frames(1);
        EXPECT_TRUE(stage.logged("VTGrownUpGate: open, " + std::to_string(gate->first()) + " x " +
                                 std::to_string(gate->second())));
        asked.emplace_back(gate->first(), gate->second());
        EXPECT_GE(answerOf(gate), 10);
        std::string digits = std::to_string(tapped);
        if (digits.size() == 1) digits = "0" + digits;
        bool right = tapped == answerOf(gate);
        stage.enter(digits);
        EXPECT_EQ(stage.downloads.size(), before + (right ? 1 : 0));
        EXPECT_EQ(stage.gate(), nullptr);
    }
    for (auto [first, second] : asked) {
        EXPECT_GE(first, 3);
        EXPECT_LE(first, 9);
        EXPECT_GE(second, 3);
        EXPECT_LE(second, 9);
    }
    std::set<std::pair<int, int>> different(asked.begin(), asked.end());
    EXPECT_GT(different.size(), 25u);

    AdsStage again;
    for (auto [first, second] : asked) {
        VTGrownUpGate* gate = VTGrownUpGate::open(again.layer, nullptr);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(std::make_pair(gate->first(), gate->second()), std::make_pair(first, second));
        gate->removeFromParent();
    }
}

TEST(GrownUpGate, TheRightAnswerPassesWhateverTheQuestion) {
    AdsStage stage;
    for (int i = 0; i < 12; ++i) {
        int sent = 0;
        VTGrownUpGate* gate = VTGrownUpGate::open(stage.layer, [&] { ++sent; });
        ASSERT_NE(gate, nullptr);
        stage.frames(1);
        stage.enter(std::to_string(answerOf(gate)));
        EXPECT_EQ(sent, 1);
        EXPECT_EQ(stage.gate(), nullptr);
    }
}

// A page that goes with the gate still up takes the gate along: nothing is sent, and the gate
// says it closed.
TEST(GrownUpGate, LeavingWithThePageClosesItWithoutADownload) {
    AdsStage stage;
    VTGrownUpGate* gate = openedGate(stage);
    ASSERT_NE(gate, nullptr);
    engine::RefPtr<VTGrownUpGate> held(gate);
    stage.enter(std::to_string(answerOf(gate)).substr(0, 1));
    stage.layer->removeAllChildren();
    EXPECT_TRUE(stage.logged("VTGrownUpGate: closed, the page left"));
    EXPECT_FALSE(engine::Director::shared().touchDispatcher().isRegistered(gate));
    EXPECT_FALSE(engine::Director::shared().keypadDispatcher().isRegistered(gate));
    stage.wait(VTGrownUpGate::kTimeout);
    EXPECT_TRUE(stage.downloads.empty());
    int closings = 0;
    for (const std::string& line : stage.logLines()) closings += line.rfind("VTGrownUpGate: closed", 0) == 0;
    EXPECT_EQ(closings, 1);
}

TEST(GrownUpGate, WithoutItsPicturesOrAPageItDoesNotOpen) {
    AdsStage stage;
    EXPECT_EQ(VTGrownUpGate::open(nullptr, nullptr), nullptr);
    voicetest::TempDir emptyResources;
    engine::FileUtils::shared().setResourceRoot(emptyResources.path());
    EXPECT_EQ(VTGrownUpGate::open(stage.layer, nullptr), nullptr);
    EXPECT_TRUE(stage.logged("VTGrownUpGate: the gate cannot be drawn; nothing is sent"));
    EXPECT_TRUE(stage.layer->children().empty());
    stage.tap(kPicture);
    EXPECT_EQ(stage.layer->touches, 1);
}

}  // namespace

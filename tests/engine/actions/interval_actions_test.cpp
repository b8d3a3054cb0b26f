/*
 * Runs interval actions on a node and compares the property they drive with values worked out from
 * t = (update - 1)/60. A table covers the plain kinds: one parameterised test prepares a node for
 * each row, steps to the listed updates, and then steps on to see that the last value holds and
 * nothing is left running. Separate tests cover the exact end frame and end value, the elastic
 * ease, a Blink stopped midway and a null inner action.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ease_actions.h"
#include "engine/actions/interval_actions.h"
#include "tests/engine/actions/action_fixture.h"

namespace engine::testing {
namespace {

// One action kind: the node's start state, the action, the property it drives, and that property's
// value after chosen frames (frame 1 is the first update after runAction, at t = 0; a 1 s action
// reaches t = 0.5 at frame 31 and ends at frame 61).
struct IntervalCase {
    // Becomes part of the gtest test name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::function<void(Node*)> prepare;
    // A factory, not a ready action: the table is built when the tests are registered, and SetUp
    // drains the release pool before the test body runs.
    std::function<Action*()> make;
    std::function<float(const Node*)> read;
    // Pairs of update and value. The list must not be empty, since its last value is checked again
    // after the end, and the updates must rise, as the test can only step forward.
    std::vector<std::pair<int, float>> expected;
};

float posX(const Node* n) {
    return n->position().x;
}
float posY(const Node* n) {
    return n->position().y;
}
float scaleX(const Node* n) {
    return n->scaleX();
}
float scaleY(const Node* n) {
    return n->scaleY();
}
float rotation(const Node* n) {
    return n->rotation();
}
float opacity(const Node* n) {
    return n->opacity();
}
// Visibility as 1 or 0, to fit the float column of the table.
float visible(const Node* n) {
    return n->isVisible() ? 1.0f : 0.0f;
}
void nothing(Node*) {}

// Rows start at (100, 50) with scale 1, rotation 0, opacity 255 and the node visible, unless
// prepare changes that. Plain kinds follow start + (end - start)·t: MoveToY on update 16 has t =
// 0.25, so 50 + 60·0.25 = 65.
std::vector<IntervalCase> intervalCases() {
    // RotateTo takes the short way: 10 - 350 = -340 becomes +20, so it passes 360 at half time,
    // yet it ends on the given 10 and not on 370. Opacity reads as a whole number: FadeOut on
    // update 16 gives 191 for 255·0.75 = 191.25. Blink flips the visibility the node started with,
    // so a hidden node is shown first and ends hidden.
    return {
        {"MoveToX",
         nothing,
         [] {
             return MoveTo::create(1, {160, 110});
         },
         posX,
         {{1, 100}, {31, 130}, {61, 160}}},
        {"MoveToY",
         nothing,
         [] {
             return MoveTo::create(1, {160, 110});
         },
         posY,
         {{1, 50}, {16, 65}, {61, 110}}},
        {"MoveToFromWhereItIs",
         [](Node* n) { n->setPosition(0, 0); },
         [] {
             // Half a second ends on update 31; update 40 checks that the node then stays put.
             return MoveTo::create(0.5f, {30, 0});
         },
         posX,
         {{16, 15}, {31, 30}, {40, 30}}},
        {"MoveByY",
         nothing,
         [] {
             return MoveBy::create(1, {60, -20});
         },
         posY,
         {{1, 50}, {31, 40}, {61, 30}}},
        {"MoveByReverse",
         nothing,
         [] {
             // The reversed offset is -60 in x: 100 - 30 = 70 at half time, 40 at the end.
             return MoveBy::create(1, {60, -20})->reverse();
         },
         posX,
         {{31, 70}, {61, 40}}},
        // One hop of height 30: a quarter of the way up is 30·4·¼·¾ = 22.5, the top at half time.
        {"JumpByHeight",
         nothing,
         [] {
             return JumpBy::create(1, {60, 0}, 30, 1);
         },
         posY,
         {{1, 50}, {16, 72.5f}, {31, 80}, {61, 50}}},
        {"JumpByX",
         nothing,
         [] {
             return JumpBy::create(1, {60, 0}, 30, 1);
         },
         posX,
         {{31, 130}, {61, 160}}},
        {"JumpByTwoHops",
         nothing,
         [] {
             // A hop takes half the time, so updates 16 and 46 are the tops, 30 above a line
             // rising from 50 to 60. On update 31 the node touches that line at 55.
             return JumpBy::create(1, {0, 10}, 30, 2);
         },
         posY,
         {{16, 50 + 2.5f + 30}, {31, 55}, {46, 57.5f + 30}, {61, 60}}},
        {"JumpByReverse",
         nothing,
         [] {
             return JumpBy::create(1, {60, 0}, 30, 1)->reverse();
         },
         posX,
         {{31, 70}, {61, 40}}},
        {"JumpTo",
         nothing,
         [] {
             // The target is absolute: y ends on 20, not on 50 + 20.
             return JumpTo::create(1, {200, 20}, 30, 3);
         },
         posY,
         {{61, 20}}},
        {"ScaleToBothAxes",
         nothing,
         [] { return ScaleTo::create(1, 2); },
         scaleY,
         {{1, 1}, {31, 1.5f}, {61, 2}}},
        {"ScaleToFromCurrentX",
         [](Node* n) { n->setScaleX(1.25f); },
         [] { return ScaleTo::create(1, 1); },
         scaleX,
         {{31, 1.125f}, {61, 1}}},
        {"ScaleToTwoValues", nothing, [] { return ScaleTo::create(1, 2, 3); }, scaleY, {{31, 2}, {61, 3}}},
        {"ScaleByMultiplies",
         [](Node* n) { n->setScale(1.5f); },
         [] { return ScaleBy::create(1, 2); },
         scaleX,
         {{31, 2.25f}, {61, 3}}},
        {"RotateTo", nothing, [] { return RotateTo::create(1, 90); }, rotation, {{1, 0}, {31, 45}, {61, 90}}},
        // From 180 to -90 the short way is +90: through 225, ending on -90 itself.
        {"RotateToShortWayUp",
         [](Node* n) { n->setRotation(180); },
         [] { return RotateTo::create(1, -90); },
         rotation,
         {{31, 225}, {60, 268.5f}, {61, -90}}},
        {"RotateToShortWayAcrossZero",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         rotation,
         {{31, 360}, {61, 10}}},
        {"RotateToShortWayDown",
         [](Node* n) { n->setRotation(5); },
         [] { return RotateTo::create(2, -5); },
         rotation,
         {{61, 0}, {121, -5}}},
        {"RotateByAddsUpWithoutWrap",
         [](Node* n) { n->setRotation(200); },
         [] { return RotateBy::create(1, 270); },
         rotation,
         {{31, 335}, {61, 470}}},
        {"RotateByReverse",
         nothing,
         [] { return RotateBy::create(1, 18)->reverse(); },
         rotation,
         {{61, -18}}},
        {"FadeOut", nothing, [] { return FadeOut::create(1); }, opacity, {{1, 255}, {16, 191}, {61, 0}}},
        {"FadeIn",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(0.1f); },
         opacity,
         {{3, 85}, {7, 255}}},
        {"FadeTo",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeTo::create(1, 100); },
         opacity,
         {{31, 150}, {61, 100}}},
        // Two blinks in 1 s: each half second starts hidden and ends shown; stopping shows it again.
        {"Blink",
         nothing,
         [] { return Blink::create(1, 2); },
         visible,
         {{1, 0}, {10, 0}, {20, 1}, {40, 0}, {50, 1}, {61, 1}}},
        {"BlinkHiddenNode",
         [](Node* n) { n->setVisible(false); },
         [] { return Blink::create(1, 2); },
         visible,
         {{10, 1}, {20, 0}, {40, 1}, {61, 0}}},
        {"DelayChangesNothing", nothing, [] { return DelayTime::create(1); }, posX, {{1, 100}, {61, 100}}},
    };
}

class IntervalActionTest : public ActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActionTest, ValueAtChosenFramesAndAtTheEnd) {
    const IntervalCase& c = GetParam();
    Node* node = addNode();
    c.prepare(node);
    node->runAction(c.make());
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    for (auto [at, value] : c.expected) {
        frames(at - frame);
        EXPECT_NEAR(c.read(node), value, 1e-3f) << "at frame " << at;
    }
    // Half a second more would expose an action that still writes to the node after its end.
    frames(30);
    EXPECT_NEAR(c.read(node), c.expected.back().second, 1e-3f) << "after the end";
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IntervalActionTest, ::testing::ValuesIn(intervalCases()),
                         [](const auto& info) { return info.param.name; });

// An action of d seconds, run between frames, ends on frame 1 + d·60: no frame late for durations
// whose frame times do not sum exactly in floating point.
TEST_F(ActionTest, ActionEndsOnTheFrameItsDurationReaches) {
    // The last update is 1 + 60d, rounded up: 2.94 s is 176.4 frames, hence 178. A duration of 0
    // ends on the first update, not inside runAction.
    const std::pair<float, int> cases[] = {{0, 1},   {kFrame, 2}, {0.5f, 31},   {1, 61},
                                           {2, 121}, {2.5f, 151}, {2.94f, 178}, {10, 601}};
    for (auto [duration, lastFrame] : cases) {
        Node* node = addNode();
        node->runAction(MoveBy::create(duration, {10, 0}));
        frame = 0;
        // For a duration of 0 this steps nothing, and the action must still count as running.
        frames(lastFrame - 1);
        EXPECT_EQ(node->numberOfRunningActions(), 1) << duration << " s";
        frames(1);
        EXPECT_EQ(node->numberOfRunningActions(), 0) << duration << " s";
        EXPECT_EQ(node->position().x, 110) << duration << " s";
    }
}

TEST_F(ActionTest, EndsExactlyOnTheTargetValue) {
    Node* node = addNode();
    // Floats cannot hold these fractions exactly, so start + (end - start)·1 may miss the target
    // by a rounding step. The exact comparisons below pass only if the node ends on the target
    // value itself.
    node->setPosition(0.1f, 0.7f);
    node->runAction(MoveTo::create(0.3f, {0.3f, 1.9f}));
    node->runAction(ScaleTo::create(0.3f, 0.68f));
    frames(19);
    EXPECT_EQ(node->position(), Point(0.3f, 1.9f));
    EXPECT_EQ(node->scale(), 0.68f);
}

TEST(EaseElasticInOutCurve, KeepsEndPointsAndMiddleAndSwingsPastBothEnds) {
    EXPECT_EQ(EaseElasticInOut::curve(0, 0.5f), 0);
    EXPECT_EQ(EaseElasticInOut::curve(1, 0.5f), 1);
    // With u = 2t - 1 the upper half is 0.5·2^(-10u)·sin((u - 0.125)·4π) + 1. At u = 0 the sine is
    // -1, which gives 0.5.
    EXPECT_NEAR(EaseElasticInOut::curve(0.5f, 0.5f), 0.5f, 1e-6f);
    // u = 0.2: 0.5·2^-2·sin((0.2 − 0.125)·4π) + 1
    EXPECT_NEAR(EaseElasticInOut::curve(0.6f, 0.5f), 1 + 0.125f * std::sin(0.3f * static_cast<float>(M_PI)),
                1e-5f);
    // Symmetric about the middle.
    EXPECT_NEAR(EaseElasticInOut::curve(0.4f, 0.5f), 1 - EaseElasticInOut::curve(0.6f, 0.5f), 1e-5f);
}

TEST_F(ActionTest, ElasticEaseOvershootsBeforeTheStartAndPastTheTargetThenSettles) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(EaseElasticInOut::create(MoveTo::create(0.5f, {0, -142}), 0.5f));
    // Travel is downwards, so a curve value above 1 puts y below -142 and one below 0 puts y above
    // 0. At t = 0.6 of the move the curve is about 1.101, which gives y of about -156.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 31; ++i) {
        frames(1);
        lowest = std::min(lowest, node->position().y);
        highest = std::max(highest, node->position().y);
        if (i == 0) {
            EXPECT_EQ(node->position().y, 0) << "t = 0 is left as it is";
        }
    }
    EXPECT_GT(highest, 0) << "swings back past the start";
    EXPECT_LT(lowest, -142) << "springs past the target";
    EXPECT_EQ(node->position().y, -142);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, BlinkStoppedMidwayRestoresVisibility) {
    Node* node = addNode();
    Action* blink = node->runAction(Blink::create(1, 1));
    // One blink in 1 s hides the node up to update 30, so it is hidden here. No frame is stepped
    // after the stop, so the stop itself has to restore the visibility.
    frames(5);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, MissingInnerActionLogsAndDoesNothing) {
    Node* node = addNode();
    // The result must be harmless to run: the node keeps its place, nothing is left running after
    // two updates, and a single log line names the class.
    node->runAction(EaseElasticInOut::create(nullptr));
    frames(2);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    EXPECT_EQ(node->position(), Point(100, 50));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("EaseElasticInOut"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks the timing of Sequence, Repeat and RepeatForever. mark() makes an instant step that
 * records its name and the update it ran in, and the tests compare that list with updates worked
 * out by hand. The first update is at t = 0, so a step due after d seconds falls on update 1 +
 * 60d, rounded up: 0.5 s on 31, 1 s on 61. Time that one step or lap leaves over has to pass to
 * the next.
 */
#include <string>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "tests/engine/actions/action_fixture.h"

namespace engine::testing {
namespace {

// Records, for each call-back step, the frame it ran on.
class SequenceTest : public ActionTest {
protected:
    // name is copied into the closure because the step runs after this call has returned; frame is
    // read through this at the moment the step fires.
    CallFunc* mark(const std::string& name) {
        return CallFunc::create([this, name] { marks.push_back({name, frame}); });
    }
    struct Mark {
        std::string name;
        int frame;
        bool operator==(const Mark& o) const { return name == o.name && frame == o.frame; }
        // Lets gtest print a mark as half@31 when two lists differ.
        friend std::ostream& operator<<(std::ostream& out, const Mark& m) {
            return out << m.name << "@" << m.frame;
        }
    };
    std::vector<Mark> marks;
};

TEST_F(SequenceTest, StepsRunOneAfterAnotherAndInstantStepsFireOnTheirFrame) {
    Node* node = addNode();
    node->runAction(Sequence::create(mark("start"), MoveBy::create(0.5f, {30, 0}), mark("half"),
                                     MoveBy::create(0.5f, {0, 30}), mark("end")));
    EXPECT_TRUE(marks.empty()) << "running an action runs none of its steps";
    frames(1);
    EXPECT_EQ(marks, (std::vector<Mark>{{"start", 1}})) << "the first step comes with the next update";
    frames(15);
    expectAt(node, {115, 50});
    frames(15);
    expectAt(node, {130, 50});
    frames(15);
    expectAt(node, {130, 65});
    frames(15);
    EXPECT_EQ(node->position(), Point(130, 80));
    EXPECT_EQ(marks, (std::vector<Mark>{{"start", 1}, {"half", 31}, {"end", 61}}));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(SequenceTest, EveryStepTheTimeReachesRunsInOrderWithinOneUpdate) {
    Node* node = addNode();
    // The steps up to c take no time, so they run on update 1 and the chain halts at the first
    // move.
    node->runAction(Sequence::create(mark("a"), mark("b"), DelayTime::create(0), mark("c"),
                                     MoveBy::create(0.1f, {10, 0}), mark("d"), MoveBy::create(0.1f, {10, 0}),
                                     mark("e"), DelayTime::create(0)));
    frames(1);
    EXPECT_EQ(marks, (std::vector<Mark>{{"a", 1}, {"b", 1}, {"c", 1}}));
    // Both 0.1 s moves fit in the 5 s, and each must still reach its own end: 100 + 10 + 10 = 120.
    frames(1, 5.0f);  // one long frame covers everything left
    EXPECT_EQ(marks, (std::vector<Mark>{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 2}, {"e", 2}}));
    EXPECT_EQ(node->position(), Point(120, 50));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(SequenceTest, NestedSequencesAndAStoredStepReusedInANewSequence) {
    Node* node = addNode();
    RefPtr<MoveBy> stored = MoveBy::create(0.5f, {20, 0});
    node->runAction(stored.get());
    frames(31);
    ASSERT_EQ(node->position().x, 120);
    // One MoveBy object stands at two places in the tree. This works because the steps run one at
    // a time and each start reads the node's position afresh: 120 to 140 by update 62, then 160 by
    // update 92.
    auto* inner = Sequence::create(mark("inner"), stored.get());
    node->runAction(
        Sequence::create(Sequence::create(inner, mark("after inner")), stored.get(), mark("last")));
    frames(61);
    EXPECT_EQ(node->position().x, 160) << "the stored move ran twice more, each from where the node was";
    EXPECT_EQ(marks, (std::vector<Mark>{{"inner", 32}, {"after inner", 62}, {"last", 92}}));
}

TEST_F(SequenceTest, ZeroLengthLastStepRunsAndEmptySequenceEnds) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), mark("last"), DelayTime::create(0)));
    node->runAction(Sequence::create());
    frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 1) << "the empty sequence ended on its first step";
    frames(30);
    EXPECT_EQ(marks, (std::vector<Mark>{{"last", 31}}));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(SequenceTest, RepeatRestartsItsActionAndFiresInstantStepsEveryCycle) {
    Node* node = addNode();
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.25f, {10, 0}), mark("cycle")), 3));
    // A cycle is 15 frames. On update 16 the second one has begun with no time spent, so x is
    // still 110.
    frames(16);
    EXPECT_EQ(node->position().x, 110);
    frames(30);
    EXPECT_EQ(marks, (std::vector<Mark>{{"cycle", 16}, {"cycle", 31}, {"cycle", 46}}));
    EXPECT_EQ(node->position().x, 130) << "each cycle moves on from where the last one ended";
    EXPECT_EQ(node->numberOfRunningActions(), 0) << "lasts 3 × 0.25 s";
}

TEST_F(SequenceTest, RepeatOfInstantStepsAndOfNothing) {
    Node* node = addNode();
    // An instant body uses no time, so all three runs fit in one update. A count of 0 ends without
    // running its body.
    node->runAction(Repeat::create(mark("x"), 3));
    node->runAction(Repeat::create(mark("never"), 0));
    frames(1);
    EXPECT_EQ(marks, (std::vector<Mark>{{"x", 1}, {"x", 1}, {"x", 1}}));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(SequenceTest, ForeverLoopKeepsItsPaceWithoutDrift) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), mark("lap"))));
    frames(31);
    EXPECT_EQ(node->position().x, 110);
    // 600 frames are 20 more laps of 30, so 21 laps in all and x = 100 + 21·10.
    frames(600);
    EXPECT_EQ(marks.size(), 21u);
    EXPECT_EQ(marks.back().frame, 631) << "lap n ends on frame 1 + 30n";
    EXPECT_NEAR(node->position().x, 310, 1e-3f);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(SequenceTest, ForeverLoopCarriesLeftOverTimeIntoTheNextCycle) {
    Node* node = addNode();
    // 0.21 s is not a whole number of frames: 10 laps still take 2.1 s, not 10 × 13 frames.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.21f), mark("lap"))));
    // One update at t = 0, then 126/60 = 2.1 s. Losing the remainder of each lap would put the
    // tenth on update 131.
    frames(1 + 126);
    EXPECT_EQ(marks.size(), 10u);
    EXPECT_EQ(marks.back().frame, 127);
}

TEST_F(SequenceTest, ZeroLengthBodyInAForeverLoopRunsOnceAFrame) {
    Node* node = addNode();
    // A body without length never uses up the time of an update, so looping until the time is
    // spent would hang. One pass per update avoids that.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), mark("tick"))));
    node->runAction(RepeatForever::create(DelayTime::create(0)));
    frames(3);
    EXPECT_EQ(marks, (std::vector<Mark>{{"tick", 1}, {"tick", 2}, {"tick", 3}}));
    EXPECT_EQ(node->numberOfRunningActions(), 2);
}

TEST_F(SequenceTest, ForeverLoopOfShortCyclesBoundsTheWorkOfOneLongFrame) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.001f), mark("lap"))));
    frames(1);
    frames(1, 3600);  // an hour in one frame
    EXPECT_LE(marks.size(), 1000u) << "not 3.6 million laps";
    size_t before = marks.size();
    // 10.5 ms holds ten and a half laps, so 10 or 11 end here, depending on the fraction carried
    // in. More would mean that the long frame's unspent time is still being worked off.
    frames(1, 0.0105f);
    EXPECT_GE(marks.size(), before + 10) << "normal pace again after the long frame";
    EXPECT_LE(marks.size(), before + 11);
}

TEST_F(SequenceTest, StoppingAForeverLoopStopsItsRunningStep) {
    Node* node = addNode();
    Action* loop = node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.2f), Blink::create(1, 3))));
    // The delay ends on update 13 and a blink of 20 frames hides the node for its first 10, so
    // update 20 finds it hidden. The stop must pass through the Sequence to the Blink, which then
    // shows the node again.
    frames(20);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(loop);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace engine::testing

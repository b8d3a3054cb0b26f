#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/task_queue.h"
#include "engine/core/director.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
    // A node on the stage, kept alive by the test.
    RefPtr<Node> stagedNode() {
        RefPtr<Node> node = RefPtr<Node>::adopt(new Node);
        node->onEnter();
        return node;
    }
    // Advances frame by frame; `current` is the 1-based number of the frame being run.
    void runFrames(int frames) {
        // The count starts again at 1 on each call, so a recorded frame number is relative to the
        // latest runFrames.
        for (int f = 1; f <= frames; ++f) {
            current = f;
            Scheduler::shared().update(kFrame);
        }
    }
    int current = 0;
};

TEST_F(SchedulerTest, IntervalStepsComeOneIntervalApart) {
    struct Case {
        float interval;
        int frames;
        std::vector<int> expected;
    };
    // At 60 frames a second 0.1 s is 6 frames and 0.5 s is 30, while an interval of 0 runs in each
    // frame.
    const Case cases[] = {
        {0.0f, 3, {1, 2, 3}},
        {0.1f, 20, {6, 12, 18}},
        {0.5f, 61, {30, 60}},
    };
    for (const Case& c : cases) {
        auto node = stagedNode();
        std::vector<int> fired;
        node->schedule(
            "step", [&](float) { fired.push_back(current); }, c.interval);
        runFrames(c.frames);
        EXPECT_EQ(fired, c.expected) << "interval " << c.interval;
        // The step writes to `fired` through a reference, and that vector ends with this pass of
        // the loop, so the step has to go first.
        node->unscheduleAll();
    }
}

TEST_F(SchedulerTest, StepsAskedForOffStageWaitForTheEnter) {
    RefPtr<Node> node = RefPtr<Node>::adopt(new Node);
    int calls = 0;
    node->schedule(
        "step", [&](float) { ++calls; }, 0.1f);
    // These 30 frames would be five intervals if they counted. The delay starts at onEnter
    // instead, so the first call comes six frames after it.
    runFrames(30);
    EXPECT_EQ(calls, 0);
    node->onEnter();
    runFrames(6);
    EXPECT_EQ(calls, 1);
    node->onExit();
    runFrames(30);
    EXPECT_EQ(calls, 1);
    node->unscheduleAll();
}

TEST_F(SchedulerTest, AStepMayUnscheduleItselfAndItsTarget) {
    auto node = stagedNode();
    int calls = 0;
    node->schedule("self", [&](float) {
        ++calls;
        node->unschedule("self");
    });
    runFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("self"));

    // The scheduler holds its target: dropping the last outside reference inside a step is safe.
    Node* raw = new Node;
    raw->onEnter();
    raw->schedule("last", [raw](float) { raw->unscheduleAll(); });
    // Gives up the test's own reference, so only the scheduler keeps the node alive. Its step
    // unschedules it in the first frame, and the second frame has to run without it.
    raw->release();
    runFrames(2);
}

TEST_F(SchedulerTest, SchedulingTwiceKeepsOneTimer) {
    auto node = stagedNode();
    int calls = 0;
    node->schedule(
        "step", [&](float) { ++calls; }, 0.1f);
    node->schedule(
        "step", [&](float) { ++calls; }, 0.1f);
    // Twelve frames are two intervals of six; two timers under the same key would have made 4
    // calls.
    runFrames(12);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAfterItsDelay) {
    auto node = stagedNode();
    std::vector<int> fired;
    node->scheduleOnce(
        "once", [&](float) { fired.push_back(current); }, 1.5f);
    runFrames(200);
    // 1.5 s at 60 frames a second is frame 90, and the 110 frames after it show that the step does
    // not repeat.
    EXPECT_EQ(fired, std::vector<int>{90});
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, MemberStepsHaveTheirOwnKeys) {
    struct Ticker : Node {
        int a = 0, b = 0;
        void stepA(float) { ++a; }
        void stepB(float) { ++b; }
    };
    RefPtr<Ticker> t = RefPtr<Ticker>::adopt(new Ticker);
    t->onEnter();
    t->schedule(&Ticker::stepA, 0);
    t->schedule(&Ticker::stepB, 0);
    runFrames(2);
    t->unschedule(&Ticker::stepA);
    runFrames(2);
    EXPECT_EQ(t->a, 2);
    EXPECT_EQ(t->b, 4);
    t->unscheduleAll();
}

TEST_F(SchedulerTest, WorkerCompletionsRunInsideTheFrameStep) {
    int runs = 0;
    completionQueue().post([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Scheduler::shared().update(kFrame);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, CleanupStopsTheStepsOfTheWholeSubtree) {
    auto parent = stagedNode();
    Node* child = make<Node>();
    parent->addChild(child);
    int calls = 0;
    child->schedule("step", [&](float) { ++calls; });
    parent->removeChild(child, true);
    runFrames(3);
    EXPECT_EQ(calls, 0);
}

// Notes when it is destroyed.
struct Watched : Node {
    explicit Watched(bool* destroyed) : destroyed_(destroyed) {}
    ~Watched() override { *destroyed_ = true; }
    bool* destroyed_;
};

// On the stage a node with steps is held, so a step may drop the last outside reference (the node
// then goes at the end of the frame); off the stage it is not held: a step that waits for an enter
// never comes, and the node goes, with what its step holds, when its last owner lets go.
TEST_F(SchedulerTest, ANodeIsHeldOnlyWhileItIsOnTheStage) {
    struct Case {
        const char* what;
        void (*leave)(Node* node);  // takes the node (a child of the stage) off the stage
    };
    const Case cases[] = {
        {"removed with cleanup, then given a step", [](Node* node) { node->removeFromParent(true); }},
        {"removed without cleanup while its step waits", [](Node* node) { node->removeFromParent(false); }},
        {"never on the stage", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool nodeFreed = false, heldFreed = false;
        auto stage = stagedNode();
        {
            RefPtr<Node> owner = RefPtr<Node>::adopt(new Watched(&nodeFreed));
            RefPtr<Node> held = RefPtr<Node>::adopt(new Watched(&heldFreed));
            auto step = [held](float) {};
            if (c.leave) {
                stage->addChild(owner.get());
                owner->schedule("later", step, 1.0f);
                runFrames(2);
                c.leave(owner.get());
            }
            owner->schedule("again", step, 1.0f);
            runFrames(2);
            ReleasePool::shared().drain();
            EXPECT_FALSE(nodeFreed) << "its owner still holds it";
        }
        ReleasePool::shared().drain();
        EXPECT_TRUE(nodeFreed);
        EXPECT_TRUE(heldFreed);
    }

    // On the stage, held through the step that lets go of the last outside reference.
    bool freed = false;
    auto stage = stagedNode();
    Node* lone = new Watched(&freed);
    stage->addChild(lone);
    lone->release();  // the stage holds it now
    int calls = 0;
    lone->schedule("leave", [&](float) {
        ++calls;
        lone->removeFromParent(true);
        EXPECT_FALSE(freed) << "it lives through its own step";
    });
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(freed) << "until the end of the frame";
    ReleasePool::shared().drain();
    EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace engine

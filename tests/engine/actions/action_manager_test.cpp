#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "tests/engine/actions/action_fixture.h"

namespace engine::testing {
namespace {

// A node that tells when it is destroyed.
struct Watched : Node {
    explicit Watched(bool* flag) : flag_(flag) {}
    ~Watched() override { *flag_ = true; }
    void noop() {}
    bool* flag_;
};

TEST_F(ActionTest, StopAllOneOrByTag) {
    Node* node = addNode();
    Action* move = node->runAction(RepeatForever::create(MoveBy::create(1, {60, 0})));
    Action* turn = node->runAction(RepeatForever::create(RotateBy::create(1, 60)));
    turn->setTag(10);
    Action* grow = node->runAction(RepeatForever::create(ScaleBy::create(1, 2)));
    grow->setTag(11);
    EXPECT_EQ(node->getActionByTag(10), turn);
    EXPECT_EQ(node->getActionByTag(12), nullptr);
    frames(31);

    node->stopActionByTag(10);
    node->stopActionByTag(12);  // not there: nothing happens
    EXPECT_EQ(node->numberOfRunningActions(), 2);
    EXPECT_EQ(node->getActionByTag(10), nullptr);
    frames(30);
    EXPECT_NEAR(node->rotation(), 30, 1e-3f) << "the tagged turn stopped";
    EXPECT_NEAR(node->position().x, 160, 1e-3f);

    node->stopAction(move);
    frames(30);
    EXPECT_NEAR(node->position().x, 160, 1e-3f) << "the move stopped";
    EXPECT_NEAR(node->scale(), 3, 1e-3f) << "the scale goes on: halfway from 2 to 4";

    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    float scale = node->scale();
    frames(30);
    EXPECT_EQ(node->scale(), scale);
}

TEST_F(ActionTest, ActionOnANodeOffTheStageWaitsUntilItEnters) {
    RefPtr<Node> node = make<Node>();
    int calls = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), MoveBy::create(0.5f, {30, 0})));
    frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->position().x, 0);

    node->onEnter();
    EXPECT_EQ(calls, 0) << "entering runs nothing by itself";
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_EQ(node->position().x, 30);
    node->onExit();
}

TEST_F(ActionTest, AddingToARunningParentStartsTheWaitingActions) {
    RefPtr<Node> node = make<Node>();
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    frames(10);
    stage->addChild(node.get());
    frames(31);
    EXPECT_EQ(node->position().x, 30);
}

// The seated rider: detached without cleanup, its loop pauses, and goes on once it is on the horse.
TEST_F(ActionTest, NodeDetachedWithoutCleanupKeepsItsActionsPausedAndResumesOnReAdd) {
    RefPtr<Node> rider = addNode();
    rider->runAction(RepeatForever::create(MoveBy::create(1, {60, 0})));
    frames(31);
    ASSERT_NEAR(rider->position().x, 130, 1e-3f);

    rider->removeFromParent(false);
    EXPECT_EQ(rider->numberOfRunningActions(), 1);
    frames(60);
    EXPECT_NEAR(rider->position().x, 130, 1e-3f) << "paused off the stage";

    Node* horse = addNode();
    horse->addChild(rider.get());
    frames(30);
    EXPECT_NEAR(rider->position().x, 160, 1e-3f) << "resumed where it paused";

    rider->removeFromParent(true);
    EXPECT_EQ(rider->numberOfRunningActions(), 0) << "cleanup stops them";
}

TEST_F(ActionTest, RunningAStoredActionAgainRestartsItFromItsBeginning) {
    Node* node = addNode();
    RefPtr<Action> stored = Sequence::create(MoveBy::create(0.5f, {30, 0}), Blink::create(0.5f, 1));
    node->runAction(stored.get());
    frames(16);
    node->stopAction(stored.get());
    EXPECT_NEAR(node->position().x, 115, 1e-3f);

    node->runAction(stored.get());
    frames(31);
    EXPECT_NEAR(node->position().x, 145, 1e-3f) << "the whole move again, from where the node was";
    EXPECT_FALSE(node->isVisible()) << "then the blink";
    frames(30);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0);

    node->runAction(stored.get());  // after it finished
    frames(31);
    EXPECT_NEAR(node->position().x, 175, 1e-3f);

    frames(5);
    node->runAction(stored.get());  // while it runs: restarted, not run twice
    EXPECT_TRUE(node->isVisible()) << "the blink that was cut short put the node back";
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    frames(31);
    EXPECT_NEAR(node->position().x, 205, 1e-3f);
}

TEST_F(ActionTest, StoredActionRunOnAnotherNodeLeavesTheFirst) {
    Node* first = addNode();
    Node* second = addNode();
    RefPtr<Action> stored = RepeatForever::create(MoveBy::create(1, {60, 0}));
    first->runAction(stored.get());
    frames(31);
    second->runAction(stored.get());
    EXPECT_EQ(first->numberOfRunningActions(), 0);
    EXPECT_EQ(second->numberOfRunningActions(), 1);
    frames(31);
    EXPECT_NEAR(first->position().x, 130, 1e-3f);
    EXPECT_NEAR(second->position().x, 130, 1e-3f);
}

// An action run from a step waits for the next update whether its node's actions were already
// stepped in this update or come later.
TEST_F(ActionTest, ActionRunFromAStepWaitsForTheNextUpdate) {
    Node* before = addNode();
    Node* trigger = addNode();
    Node* after = addNode();
    std::vector<int> fired;
    auto note = [&](int who) {
        return CallFunc::create([&fired, this, who] { fired.push_back(who * 100 + frame); });
    };
    // The manager steps targets in the order they got their first action: before, trigger, after.
    before->runAction(DelayTime::create(10));
    trigger->runAction(CallFunc::create([&] {
        before->runAction(note(1));
        trigger->runAction(note(2));
        after->runAction(note(3));
    }));
    after->runAction(DelayTime::create(10));
    frames(1);
    EXPECT_TRUE(fired.empty());
    frames(1);
    EXPECT_EQ(fired, (std::vector<int>{102, 202, 302}));
}

TEST_F(ActionTest, RunningNodeIsKeptAliveUntilItsActionsEnd) {
    bool destroyed = false;
    {
        auto* node = make<Watched>(&destroyed);
        node->onEnter();
        node->runAction(MoveBy::create(0.5f, {10, 0}));
    }
    frames(30);
    EXPECT_FALSE(destroyed) << "the manager holds it while the move runs";
    frames(1);
    EXPECT_TRUE(destroyed);
}

// A node on the stage that only its actions hold: cleaning it up stops them, and the node must
// outlive its own cleanup call (it goes with the end-of-frame release).
TEST_F(ActionTest, CleaningUpANodeThatOnlyItsActionsHoldIsSafe) {
    bool destroyed = false;
    Node* lone = nullptr;
    {
        RefPtr<Node> node = RefPtr<Node>::adopt(new Watched(&destroyed));
        node->addChild(make<Node>());
        node->onEnter();
        node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        lone = node.get();
    }
    ReleasePool::shared().drain();
    ASSERT_FALSE(destroyed);
    lone->cleanup();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(lone->numberOfRunningActions(), 0);
    EXPECT_EQ(lone->children().size(), 1u);
    frames(1);
    EXPECT_TRUE(destroyed);
}

// Off the stage the manager does not hold a node: when its last owner lets go it is freed, and so
// is what its waiting actions hold (a call-back's target).
TEST_F(ActionTest, AnOffStageNodeWithAnActionIsFreed) {
    struct Case {
        const char* what;
        void (*leave)(Node* node);  // takes the node (a child of the stage) off the stage
    };
    const Case cases[] = {
        {"removed with cleanup, then given an action", [](Node* node) { node->removeFromParent(true); }},
        {"removed without cleanup while its action runs", [](Node* node) { node->removeFromParent(false); }},
        {"never on the stage", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool nodeFreed = false, calleeFreed = false;
        {
            RefPtr<Node> owner = RefPtr<Node>::adopt(new Watched(&nodeFreed));
            RefPtr<Watched> callee = RefPtr<Watched>::adopt(new Watched(&calleeFreed));
            auto later = [&] {
                return Sequence::create(MoveBy::create(1, {10, 0}),
                                        CallFunc::create(callee.get(), &Watched::noop));
            };
            if (c.leave) {
                stage->addChild(owner.get());
                owner->runAction(later());
                frames(2);
                c.leave(owner.get());
            }
            owner->runAction(later());
            frames(2);
            EXPECT_FALSE(nodeFreed) << "its owner still holds it";
        }
        frames(1);
        EXPECT_TRUE(nodeFreed);
        EXPECT_TRUE(calleeFreed);
    }
}

// A layer that only a finished call-back step still holds goes when the manager lets go of the step;
// its destructor removes its children with cleanup, which comes back into the manager.
TEST_F(ActionTest, TargetReleasedWithItsStepMayStopOtherActionsAsItGoes) {
    struct Layer : Node {
        ~Layer() override { removeAllChildren(); }
        void noCanTouch() { ++calls; }
        int calls = 0;
    };
    Node* node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    {
        auto* layer = make<Layer>();
        node->runAction(
            Sequence::create(CallFunc::create(layer, &Layer::noCanTouch), MoveBy::create(0.1f, {1, 0})));
        for (int i = 0; i < 3; ++i) {
            auto* child = make<Node>();
            layer->addChild(child);
            child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        }
    }
    frames(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    frames(1);
}

TEST_F(ActionTest, ResetStopsEverything) {
    Node* node = addNode();
    node->runAction(Blink::create(1, 1));
    frames(5);
    ActionManager::shared().reset();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, NullActionOrNodeIsIgnored) {
    Node* node = addNode();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    ActionManager::shared().addAction(MoveBy::create(1, {1, 1}), nullptr, false);
    node->stopAction(nullptr);
    frames(2);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

}  // namespace
}  // namespace engine::testing

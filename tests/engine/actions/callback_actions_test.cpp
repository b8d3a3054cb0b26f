/*
 * Runs call-back actions on nodes and checks what they call, what they pass on and what they keep
 * alive. Panel and RidePanel record calls in a vector and set a flag on destruction, which shows
 * both the order of the steps and the moment of release. In the later tests a step removes its own
 * node or replaces the scene: the instant steps already due in that update must still run, and the
 * node may go only once the update is over.
 */
#include <cstdint>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "tests/engine/actions/action_fixture.h"

namespace engine::testing {
namespace {

// A game-side object whose call-backs are virtual and overridden, and which says when it dies.
class Panel : public Node {
public:
    // The destructor writes through this pointer, so the flag must outlive the panel. Null means
    // no one is watching.
    explicit Panel(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Panel() override {
        if (destroyed_) *destroyed_ = true;
    }
    // The negative marks turn up in calls if a base version runs in place of its override.
    virtual void changed() { calls.push_back(-1); }
    virtual void clicked(Node*) { calls.push_back(-2); }
    virtual void showBrand(Node*, std::intptr_t) { calls.push_back(-3); }
    std::vector<std::intptr_t> calls;
    // Plain pointers, kept only for comparison; they do not hold the nodes.
    std::vector<Node*> nodes;

private:
    bool* destroyed_;
};

class RidePanel : public Panel {
public:
    using Panel::Panel;
    void changed() override { calls.push_back(1); }
    void clicked(Node* node) override {
        calls.push_back(2);
        nodes.push_back(node);
    }
    void showBrand(Node* node, std::intptr_t tag) override {
        calls.push_back(tag);
        nodes.push_back(node);
    }
};

TEST_F(ActionTest, MemberCallBacksDispatchVirtuallyWithTheRunningNodeAndData) {
    auto* panel = make<RidePanel>();
    stage->addChild(panel);
    Node* button = addNode();
    // The member pointers name Panel but the object is a RidePanel, so 1, 2, 84 proves virtual
    // dispatch. The steps are instant and run in one update; the first gets no node, hence two
    // entries in nodes.
    button->runAction(Sequence::create(CallFunc::create(panel, &Panel::changed),
                                       CallFuncN::create(panel, &Panel::clicked),
                                       CallFuncND::create(panel, &Panel::showBrand, 84)));
    frames(1);
    EXPECT_EQ(panel->calls, (std::vector<std::intptr_t>{1, 2, 84}));
    EXPECT_EQ(panel->nodes, (std::vector<Node*>{button, button}));
}

TEST_F(ActionTest, FunctionCallBacksGetTheRunningNodeAndData) {
    Node* node = addNode();
    std::vector<std::intptr_t> seen;
    node->runAction(Sequence::create(
        CallFuncN::create([&](Node* n) { seen.push_back(n == node); }),
        CallFuncND::create([&](Node* n, std::intptr_t d) { seen.push_back(d + (n == node)); }, 41)));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::intptr_t>{1, 42}));
}

TEST_F(ActionTest, CallBackStepKeepsItsTargetAlive) {
    bool destroyed = false;
    RefPtr<CallFunc> step;
    {
        auto* panel = make<RidePanel>(&destroyed);
        step = CallFunc::create(panel, &Panel::changed);
    }
    // The panel has no parent, so after this drain only the step's reference is left.
    ReleasePool::shared().drain();
    EXPECT_FALSE(destroyed) << "the step holds the panel";
    Node* node = addNode();
    node->runAction(step.get());
    frames(1);
    step = nullptr;
    frames(1);
    EXPECT_TRUE(destroyed) << "and lets go of it with the step";
}

// The sheep's sequence: a step removes its own node with cleanup; the steps after it in the same
// update still run, the node outlives the update, and everything is freed afterwards.
TEST_F(ActionTest, StepThatRemovesItsOwnNodeLetsTheRestOfTheUpdateRun) {
    bool destroyed = false;
    auto* sheep = make<RidePanel>(&destroyed);
    stage->addChild(sheep, 0, 11);
    auto* layer = make<RidePanel>();
    stage->addChild(layer);
    bool sliderReady = false;
    bool aliveInLastStep = false;
    Point lastSeen;
    sheep->runAction(Sequence::create(
        MoveTo::create(0.1f, {156, 367}), CallFunc::create([&] { stage->removeChildByTag(11); }),
        CallFunc::create([&] { sliderReady = true; }), CallFuncND::create(layer, &Panel::showBrand, 7),
        CallFuncN::create([&](Node* n) {
            // Read inside the step, because the pool has been drained by the time frames()
            // returns.
            aliveInLastStep = !destroyed;
            lastSeen = n->position();
        }),
        MoveBy::create(1, {10, 0}), CallFunc::create([&] { sliderReady = false; })));
    frames(6);
    ASSERT_FALSE(sliderReady);
    frames(1);
    EXPECT_EQ(stage->getChildByTag(11), nullptr);
    EXPECT_TRUE(sliderReady);
    EXPECT_EQ(layer->calls, (std::vector<std::intptr_t>{7}));
    EXPECT_TRUE(aliveInLastStep);
    EXPECT_EQ(lastSeen, Point(156, 367));
    EXPECT_TRUE(destroyed) << "freed once the frame is over";
    frames(90);
    EXPECT_TRUE(sliderReady) << "steps beyond that update never run";
}

TEST_F(ActionTest, SelfRemovalInsideALoopEndsTheLoop) {
    bool destroyed = false;
    auto* bubble = make<RidePanel>(&destroyed);
    stage->addChild(bubble);
    int removals = 0, after = 0;
    // The bubble goes on update 7. If the loop went on, three passes would end on update 19 and
    // after would be 1 before update 30.
    bubble->runAction(RepeatForever::create(Sequence::create(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
                                            ++removals;
                                            n->removeFromParent();
                                        })),
                       3),
        CallFunc::create([&] { ++after; }))));
    frames(30);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(destroyed);
}

// A banner removing itself through its own member call-back: the step holds the banner, and the
// banner's next step still runs.
TEST_F(ActionTest, MemberStepOnTheNodeItselfRemovesItAndTheNextStepRuns) {
    bool destroyed = false;
    struct Banner : RidePanel {
        using RidePanel::RidePanel;
        // This stops the sequence from within its own step. The step's reference to the banner
        // must be let go too, or the banner would keep itself alive.
        void changed() override { removeFromParent(); }
    };
    auto* banner = make<Banner>(&destroyed);
    stage->addChild(banner);
    banner->runAction(Sequence::create(CallFunc::create(banner, &Panel::changed),
                                       CallFuncN::create(banner, &Panel::clicked)));
    frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(stage->children().size(), 0u);
}

TEST_F(ActionTest, StepThatReplacesTheRunningSceneLetsTheRestRun) {
    Director& director = Director::shared();
    // The fixture resets the manager, the scheduler and the pool but not the director, so the test
    // does that itself, before and after.
    director.reset();
    bool destroyed = false, after = false;
    auto* first = make<Scene>();
    auto* layer = make<RidePanel>(&destroyed);
    first->addChild(layer);
    director.runWithScene(first);
    auto* second = make<Scene>();
    layer->runAction(Sequence::create(CallFunc::create([&] { director.replaceScene(second); }),
                                      CallFuncN::create([&](Node* n) { n->removeFromParent(); }),
                                      CallFunc::create([&] { after = true; })));
    // Used in place of frames(): this one call must run the steps, finish the scene change and
    // free the old layer.
    director.drawFrame(kFrame);
    EXPECT_TRUE(after);
    EXPECT_EQ(director.runningScene(), second);
    EXPECT_TRUE(destroyed);
    director.reset();
}

}  // namespace
}  // namespace engine::testing

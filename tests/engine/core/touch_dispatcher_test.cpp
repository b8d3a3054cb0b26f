/*
 * Sends touches and back keys through the dispatchers to recording delegates and compares the
 * order of what arrives. Each delegate writes its name and the phase into a journal shared by the
 * case, so one list shows who was reached, when, and who was left out. Callbacks on the touch
 * delegates change registrations or ask for boxes in the middle of a dispatch, where the rules are
 * least obvious. Priorities run from low to high, a claim decides who gets the later phases, and
 * swallowing hides a claimed touch from the delegates behind.
 */
#include "engine/core/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/touch_box_probe.h"

namespace engine {
namespace {

// A delegate that writes what it receives into a shared journal and claims as told.
class Probe : public Ref, public TouchDelegate {
public:
    Probe(std::string name, std::vector<std::string>& journal, bool claims = true)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}
    // The entry is written before the callback runs, so the journal keeps the order of delivery
    // even if the callback changes the dispatcher. The result is the claim.
    bool touchBegan(Touch*) override {
        journal_.push_back(name_ + " began");
        if (onBegan) onBegan();
        return claims_;
    }
    void touchMoved(Touch*) override { journal_.push_back(name_ + " moved"); }
    void touchEnded(Touch*) override {
        journal_.push_back(name_ + " ended");
        if (onEnded) onEnded();
    }
    void touchCancelled(Touch*) override { journal_.push_back(name_ + " cancelled"); }
    // Hands over the reference-counted side of the same object, since TouchDelegate is a separate
    // base from Ref.
    Ref* delegateObject() override { return this; }
    // Optional hooks run inside the phase. A case sets one back to null before a second tap so
    // that its changes are not made again.
    std::function<void()> onBegan;
    std::function<void()> onEnded;

private:
    std::string name_;
    // Refers to the case's own vector, which must outlive any call to the probe.
    std::vector<std::string>& journal_;
    bool claims_;
};

// GoogleTest builds a new fixture for each case, so no registration or journal entry carries over.
struct TouchDispatch : ::testing::Test {
    TouchDispatcher dispatcher;
    std::vector<std::string> journal;
    // Adopting takes over the reference that `new` starts with, so the returned pointer is the
    // sole owner until the probe is registered.
    RefPtr<Probe> probe(const std::string& name, bool claims = true) {
        return RefPtr<Probe>::adopt(new Probe(name, journal, claims));
    }
    // One finger through a whole touch: began, one move, ended.
    void tap() {
        dispatcher.touchBegan(1, {10, 10});
        dispatcher.touchMoved(1, {11, 11});
        dispatcher.touchEnded(1, {11, 11});
    }
};

TEST_F(TouchDispatch, LowerPriorityFirstAndEqualPrioritiesInRegistrationOrder) {
    auto late = probe("zero-b"), early = probe("zero-a"), first = probe("home"), menu = probe("menu", false);
    dispatcher.addTargetedDelegate(early.get(), 0, false);
    dispatcher.addTargetedDelegate(late.get(), 0, false);
    // The menu is registered to swallow but does not claim. Swallowing needs a claim, so the touch
    // still goes on to both delegates of priority 0.
    dispatcher.addTargetedDelegate(menu.get(), -128, true);
    dispatcher.addTargetedDelegate(first.get(), -2147483647, false);
    dispatcher.touchBegan(1, {0, 0});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"home began", "menu began", "zero-a began", "zero-b began"}));
}

// The probe sees the boxes a handler tests during the touch's phases, each node once, in world
// points; boxes asked for outside a dispatch (layout, drawing) are not touch targets.
TEST_F(TouchDispatch, AProbeRecordsTheBoxesAskedForWhileATouchIsDispatched) {
    RefPtr<Node> panel = RefPtr<Node>::adopt(new Node), button = RefPtr<Node>::adopt(new Node),
                 sign = RefPtr<Node>::adopt(new Node), elsewhere = RefPtr<Node>::adopt(new Node);
    // The button's corner lands at 100 + 2 * 10 = 120 and 50 + 2 * 5 = 60, and its 30 by 20 size
    // doubles to 60 by 40.
    panel->setPosition(100, 50);
    panel->setScale(2);
    button->setContentSize({30, 20});
    button->setPosition(10, 5);  // anchored at its lower-left corner
    panel->addChild(button.get(), 0, 7);
    sign->setContentSize({40, 40});
    sign->setTag(9);
    // This local hides the fixture's method of the same name, hence `this->probe` below.
    TouchBoxProbe probe;
    auto layer = this->probe("layer");
    layer->onBegan = [&] {
        button->boundingBox();
        button->boundingBox();
    };
    layer->onEnded = [&] {
        button->boundingBox();
        sign->boundingBox();
    };
    dispatcher.addTargetedDelegate(layer.get(), 0, false);
    // Asked for before the tap, and again after it, when no touch is being dispatched; neither
    // call may add a box.
    elsewhere->boundingBox();
    tap();
    elsewhere->boundingBox();

    // The button was asked for three times over two phases and counts once, at its first request;
    // the sign follows.
    ASSERT_EQ(probe.boxes().size(), 2u);
    const TouchBoxProbe::Box& first = probe.boxes()[0];
    EXPECT_EQ(first.node, button.get());
    EXPECT_EQ(first.tag, 7);
    EXPECT_EQ(first.className, "Node");
    EXPECT_FLOAT_EQ(first.world.minX(), 120);
    EXPECT_FLOAT_EQ(first.world.minY(), 60);
    EXPECT_FLOAT_EQ(first.world.size.width, 60);
    EXPECT_FLOAT_EQ(first.world.size.height, 40);
    EXPECT_EQ(probe.boxes()[1].node, sign.get());
    EXPECT_FLOAT_EQ(probe.boxes()[1].world.size.width, 40);
}

// The watcher sees the beginning but claims nothing, so it gets no later phase. The menu claims
// and swallows, so the layer does not even see the beginning.
TEST_F(TouchDispatch, OnlyClaimersGetMovesAndEndsAndSwallowingHidesTheRest) {
    auto watcher = probe("watcher", false), menu = probe("menu"), layer = probe("layer");
    dispatcher.addTargetedDelegate(watcher.get(), -2147483647, false);
    dispatcher.addTargetedDelegate(menu.get(), -128, true);
    dispatcher.addTargetedDelegate(layer.get(), 0, false);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"watcher began", "menu began", "menu moved", "menu ended"}));
}

TEST_F(TouchDispatch, AClaimThatDoesNotSwallowLetsTheTouchGoOn) {
    auto banner = probe("banner"), page = probe("page");
    dispatcher.addTargetedDelegate(banner.get(), -2147483647, false);
    dispatcher.addTargetedDelegate(page.get(), 0, false);
    tap();
    // Each phase goes through all claimers before the next begins, in the order in which they were
    // registered.
    EXPECT_EQ(journal, (std::vector<std::string>{"banner began", "page began", "banner moved", "page moved",
                                                 "banner ended", "page ended"}));
}

TEST_F(TouchDispatch, ChangesDuringADispatchTakeEffectWhenItEnds) {
    auto a = probe("a"), b = probe("b"), added = probe("added");
    dispatcher.addTargetedDelegate(a.get(), 0, false);
    dispatcher.addTargetedDelegate(b.get(), 0, false);
    // Runs while the dispatcher is going through its delegates. Priority -5 would put the new one
    // ahead of `a`, whose turn has already come.
    a->onBegan = [&] {
        dispatcher.removeDelegate(b.get());
        dispatcher.addTargetedDelegate(added.get(), -5, false);
        // The removal is visible at once to a query, even while the dispatch is still under way.
        EXPECT_FALSE(dispatcher.isRegistered(b.get()));
    };
    tap();
    // b was removed before its turn; the delegate added meanwhile sees only the next touch.
    EXPECT_EQ(journal, (std::vector<std::string>{"a began", "a moved", "a ended"}));
    journal.clear();
    a->onBegan = nullptr;
    tap();
    EXPECT_EQ(journal.front(), "added began");
}

// The two changes must be applied in the order they were made: an addition dropped as a duplicate,
// followed by the removal, would lose the delegate.
TEST_F(TouchDispatch, RemovedThenAddedWithinOneDispatchStaysRegistered) {
    auto a = probe("a");
    dispatcher.addTargetedDelegate(a.get(), 0, false);
    a->onEnded = [&] {
        dispatcher.removeDelegate(a.get());
        dispatcher.addTargetedDelegate(a.get(), 0, false);
    };
    tap();
    EXPECT_TRUE(dispatcher.isRegistered(a.get()));
    journal.clear();
    a->onEnded = nullptr;
    tap();
    // A single entry per phase also shows that the delegate was not registered twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"a began", "a moved", "a ended"}));
}

TEST_F(TouchDispatch, ADelegateRemovedAfterClaimingGetsNoFurtherPhases) {
    auto a = probe("a");
    dispatcher.addTargetedDelegate(a.get(), 0, false);
    dispatcher.touchBegan(1, {0, 0});
    // Removal between two phases ends the claim as well, and no cancellation is sent for it.
    dispatcher.removeDelegate(a.get());
    dispatcher.touchMoved(1, {1, 1});
    dispatcher.touchEnded(1, {1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"a began"}));
}

TEST_F(TouchDispatch, TheDispatcherKeepsItsDelegatesAlive) {
    auto a = probe("a");
    Probe* raw = a.get();
    dispatcher.addTargetedDelegate(raw, 0, false);
    a.reset();
    // The test's own reference is gone, so the one left belongs to the dispatcher. `raw` stays
    // valid until the removal below.
    EXPECT_EQ(raw->referenceCount(), 1);
    dispatcher.touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"a began"}));
    dispatcher.removeDelegate(raw);  // drops the last reference
}

// Fingers already down when a panel opens are cancelled for whoever claimed them and reach no one
// afterwards; the next touch goes to the panel as usual.
TEST_F(TouchDispatch, CancellingAllTouchesEndsTheFingersDownForTheirClaimersOnly) {
    auto button = probe("button"), page = probe("page", false);
    dispatcher.addTargetedDelegate(button.get(), -128, true);
    dispatcher.addTargetedDelegate(page.get(), 0, false);
    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchBegan(2, {5, 5});
    auto panel = probe("panel");
    // Registered before the cancellation and ahead of the others, yet it hears nothing of fingers
    // 1 and 2 because it did not claim them.
    dispatcher.addTargetedDelegate(panel.get(), -2147483647, true);
    dispatcher.cancelAllTouches();
    // These fingers have no claimer left, so their late phases leave no entry.
    dispatcher.touchMoved(1, {1, 1});
    dispatcher.touchEnded(1, {1, 1});
    dispatcher.touchEnded(2, {5, 5});
    dispatcher.touchBegan(3, {0, 0});
    // The button is cancelled once for each finger it had claimed. The page is missing because the
    // button swallowed both touches, as the panel does with the third.
    EXPECT_EQ(journal, (std::vector<std::string>{"button began", "button began", "button cancelled",
                                                 "button cancelled", "panel began"}));
}

TEST_F(TouchDispatch, NothingIsDeliveredWhileDispatchIsOff) {
    auto a = probe("a");
    dispatcher.addTargetedDelegate(a.get(), 0, false);
    dispatcher.setDispatchEnabled(false);
    tap();
    // Switching back on does not replay the touch that was dropped.
    dispatcher.setDispatchEnabled(true);
    EXPECT_TRUE(journal.empty());
}

// A keypad delegate that notes each back key in the journal.
class BackProbe : public Ref, public KeypadDelegate {
public:
    BackProbe(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void keyBackClicked() override { journal_.push_back(name_); }
    Ref* delegateObject() override { return this; }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// The back key goes to every delegate, unless a panel that takes it alone is registered: then only
// the latest such panel hears it, until it goes.
TEST(KeypadDispatch, APanelThatTakesTheBackKeyAloneHidesItFromTheRestWhileRegistered) {
    // The second argument `true` marks a delegate that takes the key alone. It matters more than
    // order: `gate` silences `page`, registered before it, as well as `other`, registered after.
    KeypadDispatcher dispatcher;
    std::vector<std::string> journal;
    auto probe = [&](const char* name) { return RefPtr<BackProbe>::adopt(new BackProbe(name, journal)); };
    auto page = probe("page"), other = probe("other"), gate = probe("gate"), upper = probe("upper");
    dispatcher.addDelegate(page.get());
    dispatcher.addDelegate(gate.get(), true);
    dispatcher.addDelegate(other.get());
    dispatcher.dispatchBack();
    dispatcher.addDelegate(upper.get(), true);
    dispatcher.dispatchBack();
    dispatcher.removeDelegate(upper.get());
    dispatcher.dispatchBack();
    dispatcher.removeDelegate(gate.get());
    dispatcher.dispatchBack();
    // Four presses give five entries. The first three reach one panel each, with `gate` taking
    // over again once `upper` has gone; the fourth reaches both plain delegates in registration
    // order.
    EXPECT_EQ(journal, (std::vector<std::string>{"gate", "upper", "gate", "page", "other"}));
}

}  // namespace
}  // namespace engine

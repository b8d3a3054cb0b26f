/*
 * Plays the balloon stand from the child's walk to its landing and checks pictures, positions,
 * sounds and touch state along the way. The lion offers balloons 1 to 6 in turn; the test drags
 * each onto the child, and every second one lifts it, the sixth into a flight that a touch or a
 * delay ends. The tests advance a simulated stage, where at() goes to a time since the start and
 * wait() goes on from the present moment. A balloon can be received only once it is offered, so
 * the helpers wait for the offer before they touch it.
 */
#include "rides/SCBalloon.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/render/draw_list_builder.h"
#include "engine/scene/menu.h"
#include "home/MainSence.h"
#include "ride_stage.h"
#include "rides/PlayerSex.h"

using engine::Node;
using engine::Point;

using ridetest::RideSceneTest;
using ridetest::RideStage;

namespace {

constexpr int kChild = 10;
constexpr int kLion = 11;
// Balloon k has up to three nodes in the sheet: the lion's under tag k, the child's under 20 + k
// and the one under the finger under 30 + k. Balloon 2 is therefore 2, 22 and 32, and the ranges
// do not meet because k stays within 1 to 6.
constexpr int kHeld = 20;     // + k
constexpr int kDragged = 30;  // + k
// The boy's place throughout, but for the girl only the point where she lands: she pays and rises
// at x 312.
constexpr Point kLanding{322, 273};

class BalloonStand : public RideSceneTest<SCBalloon> {
protected:
    SCBalloon* stand() { return ride(); }
    Node* sheet() { return stand()->balloonSheet(); }
    Node* inSheet(int tag) { return sheet()->getChildByTag(tag); }
    Node* child() { return stand()->getChildByTag(kChild); }
    std::string childPicture() { return stage.pictureOf(stand(), kChild); }
    // False for a missing node as well as a hidden one, so tests that care about the difference
    // look the node up themselves.
    bool shown(int tag) {
        Node* node = inSheet(tag);
        return node && node->isVisible();
    }
    // Waits (at most 15 s) until the lion holds out balloon k.
    void waitForOffer(int k) {
        for (int i = 0; i < 15 * 60 && !shown(k); ++i) stage.frames(1);
        ASSERT_TRUE(shown(k)) << "balloon " << k << " was never offered";
        stage.frames(1);
    }
    // Drags the offered balloon k to a point.
    void dragBalloon(int k, Point to) { stage.drag(GameStage::centreOf(inSheet(k)), to, 0.2); }
    // Waits for balloon k, drags it onto the child and lets the child's reaction begin.
    void receive(int k) {
        waitForOffer(k);
        dragBalloon(k, GameStage::centreOf(child()));
        stage.frames(2);
    }
    // Waits until touches are on again after a rise (at most 5 s).
    void waitForTouches() {
        for (int i = 0; i < 5 * 60 && !stand()->isTouchEnabled(); ++i) stage.frames(1);
        ASSERT_TRUE(stand()->isTouchEnabled());
    }
    // Includes held balloons that are still hidden and leaves out those that do not exist, so a
    // size of 6 means that the whole set has been built.
    std::map<int, Point> heldPositions() {
        std::map<int, Point> at;
        for (int k = 1; k <= 6; ++k)
            if (Node* held = inSheet(kHeld + k)) at[k] = held->position();
        return at;
    }
};

TEST_F(BalloonStand, TheChildWalksInAndPaysWhileTheLionWakesTakesTheMoneyAndOffersBalloonOne) {
    EXPECT_EQ(child()->position(), Point(-170, 273));
    EXPECT_EQ(childPicture(), "s86Girl_Walk0001.png");
    EXPECT_EQ(child()->zOrder(), -1);
    for (int k = 1; k <= 6; ++k) {
        ASSERT_NE(inSheet(k), nullptr);
        EXPECT_FALSE(inSheet(k)->isVisible());
    }
    EXPECT_TRUE(shown(84)) << "the hint sign shows from the start";
    EXPECT_EQ(stage.audio().music(), "s86backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());

    stage.at(1.0);
    // rfind with position 0 tests for a prefix: the animation may be on any of its frames here, so
    // only the start of the name is compared.
    EXPECT_EQ(stage.pictureOf(sheet(), kLion).rfind("s86Lion_Sleep", 0), 0u);
    stage.at(2.1);
    EXPECT_EQ(childPicture(), "s86Girl_TakeMoney0001.png");
    EXPECT_EQ(child()->position(), Point(312, 273));
    EXPECT_EQ(child()->zOrder(), 0);
    stage.at(3.2);
    EXPECT_EQ(stage.timesPlayed("s86money.mp3"), 0);
    stage.at(3.4);
    EXPECT_EQ(stage.timesPlayed("s86money.mp3"), 1);
    EXPECT_EQ(stage.pictureOf(sheet(), kLion).rfind("s86Lion_TakeMoney", 0), 0u);
    stage.at(4.7);
    EXPECT_EQ(childPicture(), "s86Girl_TakeMoney0008.png") << "the child stays on the last paying frame";

    // The two times close in on the offer: still hidden at 6.5 s, shown by 6.9 s.
    stage.at(6.5);
    EXPECT_FALSE(shown(1));
    stage.at(6.9);
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(stage.pictureOf(sheet(), kLion), "s86Lion_TakeBalloon0004.png");
    EXPECT_EQ(stage.timesPlayed("s86giveballoon.mp3"), 1);
}

TEST_F(BalloonStand, ABalloonLetGoOutsideTheChildGoesBackToTheLion) {
    waitForOffer(1);
    Point home = inSheet(1)->position();
    float tilt = inSheet(1)->rotation();

    // Picking up hides the lion's balloon and puts a separate node in its place under the finger.
    // Letting go outside the child removes that node and shows the lion's again, which is why its
    // position and tilt are noted beforehand.
    stage.down(GameStage::centreOf(inSheet(1)));
    ASSERT_NE(inSheet(kDragged + 1), nullptr);
    EXPECT_EQ(stage.pictureOf(sheet(), kDragged + 1), "s86Balloon_Yellow.png");
    EXPECT_FLOAT_EQ(inSheet(kDragged + 1)->rotation(), tilt);
    EXPECT_EQ(inSheet(kDragged + 1)->zOrder(), kHeld + 1);
    EXPECT_FALSE(inSheet(1)->isVisible());
    stage.move({900, 650});
    EXPECT_EQ(inSheet(kDragged + 1)->position(), Point(900, 650));
    stage.up({900, 650});

    EXPECT_EQ(inSheet(kDragged + 1), nullptr);
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(inSheet(1)->position(), home);
    EXPECT_EQ(stand()->heldBalloonCount(), 0);
    EXPECT_EQ(stage.timesPlayed("s86getballoon.wav"), 0);

    // A touch that begins beside the balloon picks nothing up.
    stage.drag({1100, 700}, GameStage::centreOf(child()), 0.2);
    EXPECT_EQ(inSheet(kDragged + 1), nullptr);
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(stand()->heldBalloonCount(), 0);
}

// A node's box in screen (world) points.
engine::Rect worldBox(const Node* node) {
    engine::Size size = node->contentSize();
    return node->nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

// Compares the four corners and their texture coordinates exactly, without a tolerance. That works
// because both lists come from the same scene with no frame run between them. The caller keeps i
// and j below the quad counts.
bool sameQuad(const engine::DrawList& a, std::size_t i, const engine::DrawList& b, std::size_t j) {
    for (std::size_t v = 0; v < 4; ++v) {
        const engine::Vertex &p = a.vertices()[i * 4 + v], &q = b.vertices()[j * 4 + v];
        if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v) return false;
    }
    return true;
}

// The balloon being dragged is drawn over whatever it passes (`under`, shown), and only the back
// button is drawn after it: the frame's quads with and without the balloon differ by its one quad,
// and every quad after that lies on the back button.
testing::AssertionResult drawnOverAllButTheBackButton(Node* layer, Node* dragged, Node* under) {
    if (!under->isVisible() || !worldBox(under).containsPoint(GameStage::centreOf(dragged)))
        return testing::AssertionFailure() << "the balloon is not over a shown node";
    engine::Node* back = nullptr;
    for (const auto& child : layer->children())
        if (dynamic_cast<engine::Menu*>(child.get())) back = child->children().front().get();
    if (!back) return testing::AssertionFailure() << "no back button";
    engine::Rect box = worldBox(back);
    // Half a point wider on every side, so that rounding in the transforms does not put a corner
    // outside.
    engine::Rect button(box.minX() - 0.5f, box.minY() - 0.5f, box.size.width + 1, box.size.height + 1);

    engine::DrawListBuilder builder;
    engine::DrawList with, without;
    builder.build(*engine::Director::shared().runningScene(), with);
    // Only visibility changes between the two builds, and it is restored before the checks below
    // can return early, so the scene is left as it was found.
    dragged->setVisible(false);
    builder.build(*engine::Director::shared().runningScene(), without);
    dragged->setVisible(true);
    if (with.quadCount() != without.quadCount() + 1)
        return testing::AssertionFailure() << "not one quad more";
    // The first quad that differs is taken as the balloon. With 41 quads against 40 and the first
    // difference at index 37, after is 41 - 37 - 1 = 3, and quads 38 to 40 must equal 37 to 39 of
    // the shorter list.
    std::size_t balloon = 0;
    while (balloon < without.quadCount() && sameQuad(with, balloon, without, balloon)) ++balloon;
    std::size_t after = with.quadCount() - balloon - 1;
    if (after == 0) return testing::AssertionFailure() << "the back button is drawn under the balloon";
    for (std::size_t q = balloon + 1; q < with.quadCount(); ++q) {
        if (!sameQuad(with, q, without, q - 1))
            return testing::AssertionFailure() << "quad " << q << " moved";
        for (std::size_t v = 0; v < 4; ++v) {
            const engine::Vertex& corner = with.vertices()[q * 4 + v];
            if (!button.containsPoint({corner.x, corner.y}))
                return testing::AssertionFailure()
                       << "quad " << q << " after the balloon is not the back button";
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(BalloonStand, TheDraggedBalloonPassesOverTheSignsAndTheHeldBalloons) {
    waitForOffer(1);
    ASSERT_TRUE(shown(84)) << "the hint shows from the start";
    stage.down(GameStage::centreOf(inSheet(1)));
    stage.frames(1);
    stage.move(GameStage::centreOf(inSheet(84)));
    EXPECT_TRUE(drawnOverAllButTheBackButton(stand(), inSheet(kDragged + 1), inSheet(84)));
    stage.move(GameStage::centreOf(child()));
    // Balloon 1 is handed over and not just dropped, since the second half needs a held balloon
    // and the offer of balloon 2.
    stage.up(GameStage::centreOf(child()));
    stage.frames(2);

    waitForOffer(2);
    ASSERT_TRUE(shown(kHeld + 1));
    stage.down(GameStage::centreOf(inSheet(2)));
    stage.frames(1);
    stage.move(GameStage::centreOf(inSheet(kHeld + 1)));
    EXPECT_TRUE(drawnOverAllButTheBackButton(stand(), inSheet(kDragged + 2), inSheet(kHeld + 1)));
    stage.up(GameStage::centreOf(inSheet(kHeld + 1)));
}

TEST_F(BalloonStand, SixBalloonsLiftTheChildTwiceThenFlyItAndATouchBringsItDownForANewRound) {
    receive(1);
    EXPECT_EQ(stand()->heldBalloonCount(), 1);
    EXPECT_EQ(stage.timesPlayed("s86getballoon.wav"), 1);
    EXPECT_TRUE(shown(kHeld + 1));
    for (int k = 2; k <= 6; ++k) EXPECT_FALSE(shown(kHeld + k));
    // Taken before the first rise, as the base for the later offsets and for the comparison with
    // the next round.
    std::map<int, Point> layout = heldPositions();
    ASSERT_EQ(layout.size(), 6u);
    EXPECT_EQ(childPicture(), "s86Girl_Fly.png");
    EXPECT_EQ(child()->position(), Point(312, 273));
    EXPECT_EQ(stage.timesPlayed("pubballoon.wav"), 1);
    EXPECT_FALSE(shown(84));
    EXPECT_TRUE(shown(81));
    stage.wait(2.1);
    EXPECT_FALSE(shown(81));

    // The second balloon: a short rise with touches off while it lasts.
    receive(2);
    EXPECT_TRUE(shown(81));
    stage.wait(1.3);
    EXPECT_FALSE(stand()->isTouchEnabled()) << "no touches during a rise";
    EXPECT_EQ(stage.timesPlayed("s86fly.mp3"), 1);
    waitForTouches();
    EXPECT_EQ(child()->position(), Point(312, 323));
    // The hidden balloons have to rise with the child too, or they would appear too low when
    // received later.
    for (auto& [k, at] : layout) EXPECT_EQ(inSheet(kHeld + k)->position(), at + Point(0, 50)) << k;

    receive(3);
    EXPECT_TRUE(shown(82));
    receive(4);
    stage.wait(1.1);
    waitForTouches();
    EXPECT_EQ(child()->position(), Point(312, 373));
    EXPECT_EQ(inSheet(kHeld + 6)->position(), layout[6] + Point(0, 100)) << "hidden balloons rise too";
    EXPECT_FALSE(shown(kHeld + 6));

    receive(5);
    EXPECT_TRUE(shown(83));
    receive(6);
    EXPECT_EQ(stand()->heldBalloonCount(), 6);
    EXPECT_FALSE(stand()->isTouchEnabled()) << "off at once for the flight";
    stage.wait(1.1);
    EXPECT_EQ(stage.timesPlayed("s86youareflying.mp3"), 1);
    EXPECT_EQ(stage.timesPlayed("s86fly.mp3"), 3);
    waitForTouches();
    // The two short rises took the child from 273 to 323 and 373; the flight adds 650 more.
    EXPECT_EQ(child()->position(), Point(312, 1023));
    EXPECT_EQ(stage.timesPlayed("pubballoon.wav"), 6);

    // Touching anywhere brings the child down without its balloons.
    stage.tap({900, 200});
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(inSheet(kHeld + k), nullptr);
    EXPECT_EQ(stand()->heldBalloonCount(), 0);
    EXPECT_EQ(childPicture(), "s86Girl_TakeMoney0001.png");
    // The tolerance leaves room for the descent having begun during the tap.
    EXPECT_NEAR(child()->position().y, 1023, 15);
    stage.wait(1.6);
    EXPECT_EQ(child()->position(), kLanding) << "the girl lands at x 322";
    EXPECT_EQ(stage.timesPlayed("s86down.wav"), 1);
    stage.wait(1.3);
    EXPECT_EQ(child()->position(), Point(312, 273)) << "and pays again at x 312";

    // The next round starts from balloon 1, without the lion's nap.
    EXPECT_EQ(stage.pictureOf(sheet(), kLion), "s86Lion_Sleep0001.png");
    stage.wait(0.8);
    EXPECT_EQ(stage.pictureOf(sheet(), kLion).rfind("s86Lion_TakeMoney", 0), 0u);
    receive(1);
    EXPECT_EQ(stage.timesPlayed("s86giveballoon.mp3"), 2);
    EXPECT_EQ(heldPositions(), layout) << "rebuilt from the layout";
    EXPECT_EQ(stand()->heldBalloonCount(), 1);
    // Long enough for the landing that would have followed the first flight by itself. The touch
    // must have cancelled it, or the sound would have played twice and cut into the new round.
    stage.wait(7);
    EXPECT_EQ(stage.timesPlayed("s86down.wav"), 1) << "the first flight's own landing never came";
}

TEST_F(BalloonStand, WithoutATouchTheChildLandsFiveSecondsAfterTheFlightStarts) {
    for (int k = 1; k <= 6; ++k) receive(k);
    double received = stage.elapsed();
    // The child is still up at 5.8 s and has dropped its balloons by 6.2 s, counted from the sixth
    // balloon and not from the flight, which starts about a second after it.
    stage.at(received + 5.8);
    EXPECT_EQ(stand()->heldBalloonCount(), 6);
    EXPECT_EQ(child()->position(), Point(312, 1023));
    stage.at(received + 6.2);
    EXPECT_EQ(stand()->heldBalloonCount(), 0);
    EXPECT_EQ(childPicture(), "s86Girl_TakeMoney0001.png");
    stage.at(received + 7.8);
    EXPECT_EQ(child()->position(), kLanding);
    EXPECT_EQ(stage.timesPlayed("s86down.wav"), 1);
    waitForOffer(1);
    EXPECT_EQ(stage.timesPlayed("s86giveballoon.mp3"), 2);
}

TEST(BalloonStandBoy, TheBoyWalksPaysAndFliesAtX322) {
    // Set before the scene is built, because the child's first picture already depends on it, and
    // put back to 0 at the end as the variable outlives this test.
    player_sex = 1;
    RideStage stage;
    stage.start(SCBalloon::scene());
    auto* stand = stage.layer<SCBalloon>();
    EXPECT_EQ(stage.pictureOf(stand, kChild), "s86Boy_Walk0001.png");
    stage.at(2.1);
    EXPECT_EQ(stage.pictureOf(stand, kChild), "s86Boy_TakeMoney0001.png");
    EXPECT_EQ(stand->getChildByTag(kChild)->position(), kLanding);
    stage.at(6.9);
    Node* offered = stand->balloonSheet()->getChildByTag(1);
    ASSERT_TRUE(offered->isVisible());
    stage.drag(GameStage::centreOf(offered), GameStage::centreOf(stand->getChildByTag(kChild)), 0.2);
    stage.frames(2);
    EXPECT_EQ(stage.pictureOf(stand, kChild), "s86Boy_Fly.png");
    EXPECT_EQ(stand->getChildByTag(kChild)->position(), kLanding);
    EXPECT_TRUE(stage.missing().empty());
    player_sex = 0;
}

TEST(BalloonStandBack, TheBackButtonAndTheBackKeyReturnToTheParkMap) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        RideStage stage;
        stage.start(SCBalloon::scene());
        stage.at(1.0);
        if (key)
            stage.back();
        else
            stage.tap({64, 719});
        stage.frames(1);
        EXPECT_EQ(stage.runningLayerClass(), "MainSence");
        const auto& events = stage.audio().events();
        auto stop = std::find_if(events.begin(), events.end(),
                                 [](const engine::AudioEvent& e) { return e.op == "stopMusic"; });
        // Must stop the test on failure, since the next line reads through the iterator.
        ASSERT_NE(stop, events.end());
        EXPECT_TRUE(stop->releaseData);
        EXPECT_TRUE(stage.missing().empty());
    }
}

}  // namespace

/*
 * Plays whole visits to the snack store through simulated touches and frame steps, then compares
 * tags, pictures, positions, sounds and timings with fixed expectations. The fixture looks nodes
 * up by tag, and follow() steps the scene while noting when each Watch first holds, so that
 * expectAt() can compare those times with the timetable of the order. The random variant has to be
 * arranged before the touch that places an order: nextDrawGives() for ice cream, pinClockGiving()
 * for popcorn. An order must be eaten to the end before the next one can start, which is why the
 * long tests go through all their orders in one visit.
 */
#include "rides/SCStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "ride_stage.h"
#include "shell/SKLoading.h"

using engine::Node;
using engine::Point;

using ridetest::RideSceneTest;

namespace {

// Tags in the store sheet. A pressed button has the tag of its button plus 10, so 14 goes with 4
// just as 11 goes with 1.
constexpr int kPopcornButton = 4;
constexpr int kPopcornPressed = 14;
constexpr int kPopcornMachine = 151;
constexpr int kChild = 222;
constexpr int kSnack = 1000;
// The two sign tags are looked up in the sign sheet, so 2 does not clash with ice-cream button 2
// in the store sheet.
constexpr int kIceSign = 2;
constexpr int kPopcornSign = 20;
// Where a served snack comes to rest. It doubles as a touch point that is sure to hit a landed
// snack.
constexpr Point kHand{644, 126};
// The loops below count 60 of these to the second, so kSlack comes to 5/60, about 0.083 s.
constexpr double kFrame = 1.0 / 60;
// A timed step lands up to a frame late for each action it is chained through (a new action's first
// step takes no time), and is seen at the end of its frame.
constexpr double kSlack = 5 * kFrame;

// The store's draw of a variant: (lrand48() % 2) + 1.
int draw() {
    // lrand48() is never negative, so the remainder is 0 or 1 and the result 1 or 2.
    return static_cast<int>(lrand48() % 2 + 1);
}

// Reseeds the process-wide generator and uses up its first draw. A caller that wants that draw to
// come next has to seed again.
int firstDrawOf(long seed) {
    srand48(seed);
    return draw();
}

// Sets the random generator so that its next draw gives `variant`.
void nextDrawGives(int variant) {
    // Tries seeds upwards from 1. The search ends only for a variant that draw() can give, 1 or 2.
    long seed = 1;
    while (firstDrawOf(seed) != variant) ++seed;
    // The search has already consumed the draw it was looking for; seeding again puts the
    // generator back in front of it.
    srand48(seed);
}

// Pins the clock so that a reseed from it within the next second draws `variant` first.
void pinClockGiving(int variant) {
    // The search counts on a clock pinned to a seed reading that seed plus the game time. The cast
    // drops the fraction: at game time 12.98 `now` is 12, but a touch two frames later falls in
    // second 13. Both seconds must therefore give the variant.
    auto now = static_cast<long>(engine::Director::shared().gameTime());
    long seed = 1;
    while (firstDrawOf(seed + now) != variant || firstDrawOf(seed + now + 1) != variant) ++seed;
    // The search leaves the generator reseeded, so a test that also needs a certain next draw must
    // call nextDrawGives() after this function, not before.
    engine::pinClock(seed);
}

// Straight-line distance, for snacks that may already have flown a frame when they are first seen.
float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Something the store should do during an order: when it first happened, in seconds after the
// order's touch (negative until it has).
struct Watch {
    // Also the key by which expectAt() finds the watch, so it must be unique within a list.
    const char* what;
    // follow() calls this once per pass until it answers true and not again after that, so it may
    // also record what the scene looked like at that moment.
    std::function<bool()> happened;
    double at = -1;
};

// Fixture for one visit to the store. Its helpers hold no nodes, because the scene removes nodes
// and puts new ones under the same tag while an order runs.
class SnackStore : public RideSceneTest<SCStore> {
protected:
    SCStore* store() { return ride(); }
    // Gives null when the sheet has no such child at the moment, which tests use to see that a
    // cone or snack is gone.
    Node* inSheet(int tag) { return store()->storeSheet()->getChildByTag(tag); }
    // False for a missing node as well as a hidden one, so an expectation of false does not tell
    // the two apart.
    bool shown(int tag) {
        Node* node = inSheet(tag);
        return node && node->isVisible();
    }
    // The same test in the sign sheet, where the tags are numbered separately.
    bool signShown(int tag) {
        Node* sign = store()->signSheet()->getChildByTag(tag);
        return sign && sign->isVisible();
    }
    std::string picture(int tag) { return stage.pictureOf(store()->storeSheet(), tag); }
    Point centreOf(int tag) { return GameStage::centreOf(inSheet(tag)); }

    // A touch that begins and ends at p, one frame apart; answers when it began.
    double touch(Point p) {
        // Read before the tap, because the tap itself steps a frame. Order timings are counted
        // from the moment the finger goes down.
        double began = stage.elapsed();
        stage.tap(p);
        return began;
    }
    // The machine number is also the tag of its button. After a first order that button is hidden,
    // but its centre is still the place to touch.
    double orderIce(int machine) { return touch(centreOf(machine)); }
    // Aims at the popcorn machine and not at its button: a touch on a part of the button outside
    // the machine starts no order.
    double orderPopcorn() { return touch(centreOf(kPopcornMachine)); }
    // Touches the snack wherever it is now, in flight or in the hand. The snack must exist.
    void bite() { touch(centreOf(kSnack)); }

    // Steps frame by frame (at most `limit` seconds) until every watch has happened.
    void follow(std::vector<Watch>& watches, double from, double limit = 8) {
        // Goes through the whole list even after finding an unfinished watch; stopping early would
        // note later watches in the wrong frame.
        auto pending = [&] {
            bool any = false;
            for (Watch& w : watches) {
                // The time is written once and kept, so a passing state such as a lit sign still
                // counts after it has ended.
                if (w.at < 0 && w.happened()) w.at = stage.elapsed() - from;
                any = any || w.at < 0;
            }
            return any;
        };
        // pending() runs before the first step, so something already true is noted without a
        // frame's delay. The default limit of 8 s allows 480 frames.
        for (int i = 0; i < limit * 60 && pending(); ++i) stage.frames(1);
        // Running out of time does not stop the test. The watch keeps its -1 and also fails in
        // expectAt().
        for (const Watch& w : watches) EXPECT_GE(w.at, 0) << w.what << " never happened";
    }
    void expectAt(const std::vector<Watch>& watches, const char* what, double seconds) {
        for (const Watch& w : watches)
            if (std::string(w.what) == what) {
                // The slack applies both ways: for an expected 0.5 s, anything from about 0.417 to
                // 0.583 passes.
                EXPECT_NEAR(w.at, seconds, kSlack) << what;
                return;
            }
        // Reached when no watch has that name. Without it a misspelt name would pass without
        // checking anything.
        ADD_FAILURE() << "no watch " << what;
    }
    // A snack in flight is already in the sheet, so its presence is not enough; it must have
    // reached the hand.
    bool snackAtHand() {
        Node* snack = inSheet(kSnack);
        return snack && snack->position() == kHand;
    }
    void waitUntilServed() {
        for (int i = 0; i < 8 * 60 && !snackAtHand(); ++i) stage.frames(1);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(snackAtHand());
    }
    // Three bites, each showing the next stage of the snack with its sound.
    void threeBites(const std::string& stem, const char* biteSound) {
        // Picture 1 is the untouched snack, so bite b must show picture b + 1 and the third bite
        // ends on picture 4.
        for (int b = 1; b <= 3; ++b) {
            SCOPED_TRACE(b);
            // The record of sounds runs through the whole visit, so the check is for one more than
            // before the bite, not for a fixed total.
            int heard = stage.timesPlayed(biteSound);
            bite();
            EXPECT_EQ(store()->biteCount(), b);
            EXPECT_EQ(picture(kSnack), stem + std::to_string(b + 1) + ".png");
            EXPECT_EQ(inSheet(kSnack)->position(), kHand);
            EXPECT_EQ(inSheet(kSnack)->zOrder(), 0);
            EXPECT_EQ(stage.timesPlayed(biteSound), heard + 1);
        }
    }
    // The fourth bite on an ice cream, and the frame in which it goes.
    void lastIceBite() {
        // The snack has to be at its fourth picture, that is, threeBites() has to come first;
        // otherwise this is an ordinary bite.
        bite();
        stage.frames(1);
    }
    // Every button has stopped pulsing and animating.
    void expectButtonsStill() {
        // Checks all four buttons, including those not ordered from, since one order stops them
        // together.
        for (int tag : {1, 2, 3, kPopcornButton}) EXPECT_EQ(inSheet(tag)->numberOfRunningActions(), 0) << tag;
    }
};

// Checks the state of a freshly opened store first, then samples 2.5 s of its idle animations.
TEST_F(SnackStore, TheStoreOpensReadyWithItsButtonsPulsingAndTheGirlBlinking) {
    EXPECT_TRUE(store()->isOrderReady());
    EXPECT_EQ(stage.audio().music(), "s85backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
    EXPECT_TRUE(store()->isKeypadEnabled());
    EXPECT_EQ(picture(kChild), "S85Girl_Blink0001.png");
    EXPECT_EQ(inSheet(kChild)->position(), Point(260, 127));
    EXPECT_EQ(picture(kPopcornMachine), "S85Popcorn1.png");
    EXPECT_EQ(inSheet(kPopcornMachine)->zOrder(), 1);
    // In groups: the pressed buttons (11 to 14), the ice-cream streams (21 to 23) and the shadows
    // of variant 1 (101 to 104) and variant 2 (201 to 204).
    for (int tag : {11, 12, 13, kPopcornPressed, 21, 22, 23, 101, 102, 103, 201, 202, 203, 104, 204})
        EXPECT_FALSE(shown(tag)) << tag;
    EXPECT_FALSE(signShown(kIceSign));
    EXPECT_FALSE(signShown(kPopcornSign));

    std::vector<std::string> blinks, lights;
    // The starting values lie outside the expected scales, so the first sample replaces them.
    float least = 2, most = 0, popLeast = 2, popMost = 0;
    // 150 frames are 2.5 s, enough for more than one full blink of six pictures and for four
    // changes of the popcorn button.
    for (int i = 0; i < 150; ++i) {
        stage.frames(1);
        // A picture is added only when it differs from the last one, which leaves the sequence of
        // pictures instead of one entry per frame.
        if (blinks.empty() || blinks.back() != picture(kChild)) blinks.push_back(picture(kChild));
        if (lights.empty() || lights.back() != picture(kPopcornButton))
            lights.push_back(picture(kPopcornButton));
        least = std::min(least, inSheet(1)->scale());
        most = std::max(most, inSheet(1)->scale());
        popLeast = std::min(popLeast, inSheet(kPopcornButton)->scale());
        popMost = std::max(popMost, inSheet(kPopcornButton)->scale());
    }
    ASSERT_GE(blinks.size(), 7u);
    // i % 6 + 1 runs 1 to 6, and i = 6 gives 1 again, which proves that the blink loops.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(blinks[i], "S85Girl_Blink000" + std::to_string(i % 6 + 1) + ".png");
    // 2.5 / 0.17 is about 14.7, so at most 14 changes follow the first picture, 15 entries in all.
    EXPECT_LE(blinks.size(), 15u) << "0.17 s a frame";
    // Changes fall at 0.6, 1.2, 1.8 and 2.4 s, which makes five entries with the first picture.
    EXPECT_EQ(lights, (std::vector<std::string>{"S85Popcorn_Boutton1.png", "S85Popcorn_Boutton2.png",
                                                "S85Popcorn_Boutton1.png", "S85Popcorn_Boutton2.png",
                                                "S85Popcorn_Boutton1.png"}))
        << "0.6 s a frame";
    EXPECT_NEAR(least, 0.9, 0.01);
    EXPECT_NEAR(most, 1.1, 0.01);
    // The popcorn button pulses a little wider than the ice-cream buttons, 0.88 to 1.12 against
    // 0.9 to 1.1.
    EXPECT_NEAR(popLeast, 0.88, 0.01);
    EXPECT_NEAR(popMost, 1.12, 0.01);
}

// Each ice-cream machine with each cone: the cone slides in, the machine fills it, the snack flies
// to the child and is eaten. All six orders are taken one after another in one visit, so every
// button (hidden and pressed after its first order) takes orders again.
struct IceOrder {
    // From 1 to 3. It is the button's tag, and the tags of the pressed button, stream, dispenser
    // and shadow are computed from it.
    int machine;
    int variant;
    // Depends on the variant and not on the machine: 505 for variant 1, 500 for variant 2. Both
    // stay clear of the dispenser tags 501 to 503.
    int coneTag;
    const char* cone;
    Point start, stop;
    // Seconds the cone takes to reach `stop`; farther machines take longer.
    double slide;
    const char* dispensing;  // frame stem
    Point dispensingAt;
    // Seconds per swirl picture, and the wait after three such delays before the snack is served.
    double frameDelay, pause;
    const char* food;  // frame stem
    // Where the snack starts its flight. In each row it equals the cone's `stop`, because the
    // snack takes the cone's place.
    Point foodAt;
};
// The food stems of a machine's two variants differ only in the case of the last letter, ConeA
// against Conea, so upper and lower case matter here. Only machine 1 changes its timing with the
// variant: 0.17 s a picture for variant 1, 0.7 s for variant 2.
const IceOrder kIceOrders[] = {
    {1,
     1,
     505,
     "s85Ice_ConeA.png",
     {-50, 327},
     {252, 327},
     0.5,
     "s85Ice_A",
     {252, 401},
     0.17,
     0.8,
     "s85Food_ConeA",
     {252, 327}},
    {1,
     2,
     500,
     "s85Ice_ConeB.png",
     {-50, 306},
     {252, 306},
     0.5,
     "s85Ice_A",
     {252, 346},
     0.7,
     0.8,
     "s85Food_Conea",
     {252, 306}},
    {2,
     1,
     505,
     "s85Ice_ConeA.png",
     {-50, 328},
     {398, 328},
     0.55,
     "s85Ice_B",
     {398, 400},
     0.5,
     0.5,
     "s85Food_ConeB",
     {398, 328}},
    {2,
     2,
     500,
     "s85Ice_ConeB.png",
     {-50, 306},
     {398, 306},
     0.55,
     "s85Ice_B",
     {398, 350},
     0.5,
     0.5,
     "s85Food_Coneb",
     {398, 306}},
    {3,
     1,
     505,
     "s85Ice_ConeA.png",
     {-50, 333},
     {562, 333},
     0.6,
     "s85Ice_C",
     {562, 407},
     0.5,
     0.5,
     "s85Food_ConeC",
     {562, 333}},
    {3,
     2,
     500,
     "s85Ice_ConeB.png",
     {-50, 311},
     {562, 311},
     0.6,
     "s85Ice_C",
     {562, 353},
     0.5,
     0.5,
     "s85Food_Conec",
     {562, 311}},
};

// Each pass arranges the variant, touches the machine, checks the immediate response, follows the
// order to its end against the timetable and then eats the snack so that the next pass can start.
TEST_F(SnackStore, EveryIceCreamOrderSlidesFillsFliesSpeaksAndIsEatenInFourBites) {
    int orders = 0;
    for (const IceOrder& o : kIceOrders) {
        SCOPED_TRACE(std::string("machine ") + std::to_string(o.machine) + ", variant " +
                     std::to_string(o.variant));
        // Stops the test if the previous order did not finish, since the next touch would then
        // start nothing.
        ASSERT_TRUE(store()->isOrderReady());
        // For machine 2 this gives stream 22 and dispenser 502, with shadow 102 for variant 1 or
        // 202 for variant 2.
        int stream = 20 + o.machine, dispenser = 500 + o.machine;
        int shadow = (o.variant == 1 ? 100 : 200) + o.machine;
        // Taken before the touch, because the counts include the earlier orders of this visit.
        int words = stage.timesPlayed("pubicecream.wav");
        int presses = stage.timesPlayed("s85ponitice.mp3");

        // Must come right before the touch: the store takes the generator's next draw, and a draw
        // in between would change the variant.
        nextDrawGives(o.variant);
        double t0 = orderIce(o.machine);
        EXPECT_EQ(stage.timesPlayed("s85ponitice.mp3"), presses + 1);
        EXPECT_FALSE(store()->isOrderReady());
        EXPECT_EQ(store()->selectedMachine(), o.machine);
        EXPECT_EQ(store()->foodVariant(), o.variant);
        EXPECT_FALSE(inSheet(o.machine)->isVisible());
        EXPECT_TRUE(shown(10 + o.machine));
        expectButtonsStill();
        // Fatal, because the next lines use the cone's node.
        ASSERT_NE(inSheet(o.coneTag), nullptr);
        EXPECT_EQ(picture(o.coneTag), o.cone);
        EXPECT_EQ(inSheet(o.coneTag)->zOrder(), 0);
        EXPECT_LT(inSheet(o.coneTag)->position().x, 0) << "it slides in from the left";

        // The filling shows the stream, the shadow and the first swirl; the snack replaces the cone and
        // the dispensing swirl and hides the shadow.
        bool filling = false, filledRight = false, servedRight = false;
        // The closures refer to the locals of this pass and are run inside follow() in list order.
        // The sign is also hidden before it first shows, so "sign off" waits until the word has
        // been heard.
        std::vector<Watch> w = {
            {"cone in place", [&] { return inSheet(o.coneTag) && inSheet(o.coneTag)->position() == o.stop; }},
            {"filling",
             [&] {
                 if (!inSheet(dispenser)) return false;
                 // Remembered so that "stream off" cannot be met by the stream not having started
                 // yet.
                 filling = true;
                 // Judged in the one frame in which the dispenser first appears. The watch answers
                 // true whatever the result, so a wrong picture fails its own check below and does
                 // not spoil the timing.
                 filledRight = shown(stream) && shown(shadow) && inSheet(dispenser)->zOrder() == -1 &&
                               inSheet(dispenser)->position() == o.dispensingAt &&
                               picture(dispenser) == std::string(o.dispensing) + "1.png";
                 return true;
             }},
            {"second swirl", [&] { return picture(dispenser) == std::string(o.dispensing) + "2.png"; }},
            {"stream off", [&] { return filling && !shown(stream); }},
            {"served",
             [&] {
                 if (!inSheet(kSnack)) return false;
                 // The snack may have begun to fly by the time it is seen. From (252, 327) to the
                 // hand is about 440 points in one second, some 7 points a frame at an even pace,
                 // so a limit of 10 allows for one frame.
                 servedRight = picture(kSnack) == std::string(o.food) + "1.png" && !inSheet(o.coneTag) &&
                               !inSheet(dispenser) && !shown(shadow) &&
                               distance(inSheet(kSnack)->position(), o.foodAt) < 10;
                 return true;
             }},
            {"landed", [&] { return snackAtHand(); }},
            {"word", [&] { return stage.timesPlayed("pubicecream.wav") == words + 1; }},
            {"sign on", [&] { return signShown(kIceSign); }},
            {"sign off",
             [&] { return stage.timesPlayed("pubicecream.wav") > words && !signShown(kIceSign); }},
        };
        follow(w, t0);
        EXPECT_TRUE(filledRight);
        EXPECT_TRUE(servedRight);
        // For machine 1 with variant 1 the filling starts at 0.5 + 0.4 = 0.9 s and the snack is
        // served at 0.9 + 3 * 0.17 + 0.8 = 2.21 s. It lands at 3.21 s and the sign goes at 4.41 s.
        double fill = o.slide + 0.4;
        double served = fill + 3 * o.frameDelay + o.pause;
        expectAt(w, "cone in place", o.slide);
        expectAt(w, "filling", fill);
        expectAt(w, "second swirl", fill + o.frameDelay);
        // The stream runs 1.4 s whatever the swirl does. With machine 1 and variant 1 it ends at
        // 2.3 s, after the snack is served at 2.21 s, so "served" makes no demand on the stream.
        expectAt(w, "stream off", fill + 1.4);
        expectAt(w, "served", served);
        expectAt(w, "landed", served + 1);
        expectAt(w, "word", served + 1);
        expectAt(w, "sign on", served + 1);
        expectAt(w, "sign off", served + 2.2);
        // Compares totals for the visit: by now each press so far has been followed by its second
        // sound.
        EXPECT_EQ(stage.timesPlayed("s85letsice.mp3"), stage.timesPlayed("s85ponitice.mp3"));

        threeBites(o.food, "s85eatice.wav");
        lastIceBite();
        EXPECT_EQ(inSheet(kSnack), nullptr) << "ice cream goes at the fourth bite";
        // `orders` goes up here, at the end of the order, so it counts this one in the comparison.
        EXPECT_EQ(stage.timesPlayed("s85girlyummy.mp3"), ++orders);
        // Ice cream frees the store within the frame after the last bite, unlike popcorn, which
        // keeps it busy for another 0.8 s.
        EXPECT_TRUE(store()->isOrderReady());
        EXPECT_EQ(store()->biteCount(), 0);
        EXPECT_TRUE(store()->isTouchEnabled());
    }
    // Six orders of four bites: the fourth bite of an ice cream is heard too.
    EXPECT_EQ(stage.timesPlayed("s85eatice.wav"), 6 * 4);
    EXPECT_EQ(stage.timesPlayed("s85boyyummy.mp3"), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(shown(10 + k)) << "every used button stays pressed";
}

// Both popcorn boxes, one after the other in one visit: the box slides in from the right, a new
// popcorn machine pops over it, the filled box flies to the child with its word and sign, and
// after three crunchy bites the fourth is silent and the box goes 0.8 s later.
struct PopcornOrder {
    // The variant the clock has to draw. The pictures run the other way round: variant 1 uses the
    // B box and variant 2 the A box.
    int variant;
    const char* box;  // frame stem
    int shadow;
    const char* food;  // frame stem
    // Where the filled box starts its flight. The empty box stops at (1016, 331) for both
    // variants, so variant 2 starts 20 points lower.
    Point foodAt;
};
const PopcornOrder kPopcornOrders[] = {
    {1, "S85PopcornB", 104, "s85Food_popcornB", {1016, 331}},
    {2, "S85PopcornA", 204, "s85Food_popcornA", {1016, 311}},
};

// Follows the same course as the ice-cream test, but the variant comes from the clock, the popcorn
// machine's node is replaced on the way and the order ends with a delay.
TEST_F(SnackStore, EveryPopcornOrderSlidesInPopsFliesSpeaksAndEndsWithASilentBite) {
    int orders = 0;
    for (const PopcornOrder& o : kPopcornOrders) {
        SCOPED_TRACE(std::string("variant ") + std::to_string(o.variant));
        ASSERT_TRUE(store()->isOrderReady());
        int words = stage.timesPlayed("pubpopcorn.wav");
        int pops = stage.timesPlayed("s85popdown.mp3");
        // Holding a reference keeps the old machine's address from being used again, so a
        // different pointer under the same tag really means a new node.
        engine::RefPtr<Node> restingMachine(inSheet(kPopcornMachine));

        // Popcorn reseeds from the clock when it is ordered, so setting the generator would have
        // no effect here.
        pinClockGiving(o.variant);
        double t0 = orderPopcorn();
        // Counted at the press, so in the rest of the pass `orders` already includes the current
        // order.
        EXPECT_EQ(stage.timesPlayed("s85pointpop.wav"), ++orders);
        EXPECT_EQ(store()->selectedMachine(), 4);
        EXPECT_EQ(store()->foodVariant(), o.variant);
        EXPECT_FALSE(store()->isOrderReady());
        EXPECT_FALSE(inSheet(kPopcornButton)->isVisible());
        EXPECT_TRUE(shown(kPopcornPressed));
        expectButtonsStill();
        ASSERT_NE(inSheet(504), nullptr);
        EXPECT_EQ(picture(504), std::string(o.box) + "1.png");
        EXPECT_EQ(inSheet(504)->zOrder(), -1);
        EXPECT_GT(inSheet(504)->position().x, 1016) << "it slides in from the right";

        bool poppedRight = false, servedRight = false;
        std::vector<Watch> w = {
            {"box in place", [&] { return inSheet(504) && inSheet(504)->position() == Point(1016, 331); }},
            {"popping",
             [&] {
                 Node* machine = inSheet(kPopcornMachine);
                 // A missing machine also counts as a change: the watch then ends with poppedRight
                 // still false, and the check after follow() reports it.
                 if (machine == restingMachine.get()) return false;
                 poppedRight = machine && picture(kPopcornMachine) == "S85Popcorn1.png" &&
                               machine->zOrder() == 1 && machine->position() == Point(998, 609) &&
                               shown(o.shadow);
                 return true;
             }},
            {"pop sound", [&] { return stage.timesPlayed("s85popdown.mp3") == pops + 1; }},
            {"box full", [&] { return picture(504) == std::string(o.box) + "2.png"; }},
            {"machine full",
             [&] {
                 // Leaves the resting machine out, so that only the new one can meet this watch.
                 return inSheet(kPopcornMachine) != restingMachine.get() &&
                        picture(kPopcornMachine) == "S85Popcorn4.png";
             }},
            {"served",
             [&] {
                 if (!inSheet(kSnack)) return false;
                 servedRight = picture(kSnack) == std::string(o.food) + "1.png" && !inSheet(504) &&
                               !shown(o.shadow) && distance(inSheet(kSnack)->position(), o.foodAt) < 10;
                 return true;
             }},
            {"landed", [&] { return snackAtHand(); }},
            {"word", [&] { return stage.timesPlayed("pubpopcorn.wav") == words + 1; }},
            {"sign on", [&] { return signShown(kPopcornSign); }},
            {"sign off",
             [&] { return stage.timesPlayed("pubpopcorn.wav") > words && !signShown(kPopcornSign); }},
        };
        follow(w, t0);
        EXPECT_TRUE(poppedRight);
        EXPECT_TRUE(servedRight);
        expectAt(w, "box in place", 0.4);
        expectAt(w, "popping", 0.9);
        expectAt(w, "pop sound", 1.2);
        expectAt(w, "box full", 1.4);
        // The new machine starts on its first picture at 0.9 s and needs three changes of 0.4 s to
        // reach the fourth, at 2.1 s.
        expectAt(w, "machine full", 0.9 + 3 * 0.4);
        expectAt(w, "served", 2.7);
        expectAt(w, "landed", 3.7);
        expectAt(w, "word", 3.7);
        // As with ice cream, word and sign come on landing, one second after serving, and the sign
        // stays 1.2 s.
        expectAt(w, "sign on", 3.7);
        expectAt(w, "sign off", 4.9);
        EXPECT_FALSE(signShown(kIceSign));
        EXPECT_EQ(stage.timesPlayed("s85letspop.mp3"), orders);

        threeBites(o.food, "s85eatpopcorn.wav");
        // The closing 0.8 s are counted from the start of this touch.
        double last = touch(centreOf(kSnack));
        EXPECT_EQ(store()->biteCount(), 4);
        EXPECT_EQ(stage.timesPlayed("s85eatpopcorn.wav"), 3 * orders) << "the last bite is silent";
        // Touches stay off until the box is gone, so the count cannot go past 4 in the meantime.
        EXPECT_FALSE(store()->isTouchEnabled());
        std::vector<Watch> end = {
            {"gone", [&] { return inSheet(kSnack) == nullptr; }},
            {"yummy", [&] { return stage.timesPlayed("s85girlyummy.mp3") == orders; }},
            {"ready", [&] { return store()->isOrderReady() && store()->isTouchEnabled(); }},
        };
        follow(end, last);
        expectAt(end, "gone", 0.8);
        expectAt(end, "yummy", 0.8);
        expectAt(end, "ready", 0.8);
        EXPECT_EQ(store()->biteCount(), 0);
        EXPECT_EQ(stage.timesPlayed("s85eatice.wav"), 0);
    }
}

// The popcorn draw starts again from the clock; an ice cream draws on from wherever the generator is.
TEST_F(SnackStore, PopcornReseedsFromTheClockWhileIceCreamDrawsOn) {
    // The clock would give 2 and the generator 1, so the variant tells which one the store used.
    // This order of calls matters, because pinning searches with the generator and leaves it
    // reseeded.
    pinClockGiving(2);
    nextDrawGives(1);
    orderPopcorn();
    // Read straight after the touch, as the seed that the store has just taken from the clock.
    long clock = static_cast<long>(engine::secondsNow());
    EXPECT_EQ(store()->foodVariant(), 2) << "from the clock, not from the generator as it was";
    waitUntilServed();
    threeBites("s85Food_popcornA", "s85eatpopcorn.wav");
    bite();
    // Longer than the 0.8 s that popcorn needs to finish after its fourth bite.
    stage.wait(1);
    ASSERT_TRUE(store()->isOrderReady());

    srand48(clock);
    draw();
    int following = draw();
    // 3 - following swaps the variants: 1 becomes 2 and 2 becomes 1.
    pinClockGiving(3 - following);  // a reseed now would draw the other one
    orderIce(2);
    EXPECT_EQ(store()->foodVariant(), following);
}

// The flight and the announcement run independently: a bite ends the flight early but neither
// hastens, repeats nor cancels the word and the sign.
TEST_F(SnackStore, ABiteInMidFlightTakesTheSnackToTheChildAndItsWordAndSignStillCome) {
    nextDrawGives(1);
    double t0 = orderIce(2);
    std::vector<Watch> w = {{"served", [&] { return inSheet(kSnack) != nullptr; }}};
    follow(w, t0);
    // Ten frames into a flight of one second, so the snack is well short of the hand.
    stage.frames(10);
    Node* flying = inSheet(kSnack);
    ASSERT_NE(flying->position(), kHand);
    EXPECT_EQ(stage.timesPlayed("pubicecream.wav"), 0);

    bite();
    EXPECT_EQ(store()->biteCount(), 1);
    EXPECT_EQ(picture(kSnack), "s85Food_ConeB2.png");
    EXPECT_EQ(inSheet(kSnack)->position(), kHand) << "the bitten snack is in the child's hand at once";
    EXPECT_EQ(stage.timesPlayed("s85eatice.wav"), 1);

    std::vector<Watch> after = {{"word", [&] { return stage.timesPlayed("pubicecream.wav") == 1; }},
                                {"sign on", [&] { return signShown(kIceSign); }}};
    follow(after, t0);
    // Machine 2 takes 0.55 s to slide, 0.4 s to start, 3 * 0.5 s to fill and 0.5 s to pause:
    // served at 2.95 s, with word and sign due at 3.95 s after the order's touch.
    double served = 0.55 + 0.4 + 1.5 + 0.5;
    expectAt(after, "word", served + 1);
    expectAt(after, "sign on", served + 1);
    EXPECT_EQ(inSheet(kSnack)->position(), kHand) << "it stays where the bite put it";
    // Outlasts the 1.2 s of the sign and would also reveal a word spoken a second time.
    stage.wait(2);
    EXPECT_FALSE(signShown(kIceSign));
    EXPECT_EQ(stage.timesPlayed("pubicecream.wav"), 1);
}

TEST_F(SnackStore, TouchesStartNothingWhileAnOrderIsUnderWayAndOnlyTapsOnTheSnackAreBites) {
    nextDrawGives(1);
    orderIce(1);
    // Half a second in, before the filling that starts at 0.9 s.
    stage.frames(30);
    orderIce(2);
    orderPopcorn();
    EXPECT_EQ(stage.timesPlayed("s85ponitice.mp3"), 1);
    EXPECT_EQ(stage.timesPlayed("s85pointpop.wav"), 0);
    EXPECT_EQ(store()->selectedMachine(), 1);
    // The other buttons have stopped pulsing but keep their unpressed look, which shows that the
    // later touches were not taken as orders.
    EXPECT_TRUE(inSheet(2)->isVisible());
    EXPECT_FALSE(shown(12));
    EXPECT_TRUE(inSheet(kPopcornButton)->isVisible());
    EXPECT_FALSE(shown(kPopcornPressed));

    waitUntilServed();
    // Touches beside the snack, and one that begins on it but ends beside it, are no bites.
    touch({900, 120});
    // The place where the finger lifts decides, so starting on the snack is not enough.
    stage.down(kHand);
    stage.frames(1);
    stage.up({kHand.x + 200, kHand.y});
    // One that begins beside it and ends on it is.
    stage.down({900, 120});
    stage.frames(1);
    stage.up(kHand);
    // One bite for all the gestures above: only the last of them ended on the snack.
    EXPECT_EQ(store()->biteCount(), 1);
    EXPECT_EQ(stage.timesPlayed("s85eatice.wav"), 1);
    EXPECT_FALSE(store()->isOrderReady());
}

TEST_F(SnackStore, ATouchOnThePopcornButtonOutsideThePopcornMachineStartsNothing) {
    engine::Rect button = inSheet(kPopcornButton)->boundingBox();
    engine::Rect machine = inSheet(kPopcornMachine)->boundingBox();
    // Four points inside the button's corner with the smallest x and y.
    Point corner{button.minX() + 4, button.minY() + 4};
    // A condition of the test: if new artwork put this corner inside the machine, the touch would
    // be a proper order.
    ASSERT_FALSE(machine.containsPoint(corner)) << "the button reaches out of the machine";
    touch(corner);
    stage.frames(2);
    EXPECT_TRUE(store()->isOrderReady());
    EXPECT_TRUE(inSheet(kPopcornButton)->isVisible());
    // An order stops all pulsing, so a running action shows that none was started.
    EXPECT_GT(inSheet(kPopcornButton)->numberOfRunningActions(), 0) << "still pulsing";
    EXPECT_EQ(inSheet(504), nullptr);
    EXPECT_TRUE(stage.effectsPlayed().empty());
}

TEST_F(SnackStore, TheBackButtonAndTheBackKeyGoStraightToANewParkMapWithoutASound) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        if (key) {
            // The first pass has left the store, so the second needs a new one.
            engine::Director::shared().replaceScene(SCStore::scene());
            stage.frames(1);
        }
        ASSERT_EQ(stage.runningLayerClass(), "SCStore");
        nextDrawGives(1);
        orderIce(3);
        // A third of a second into the order, while the cone is still on its 0.6 s slide, so the
        // scene is left with work pending.
        stage.frames(20);
        // The order has already made a sound; only sounds added by leaving would change this
        // number.
        int effects = static_cast<int>(stage.effectsPlayed().size());
        if (key)
            stage.back();
        else
            stage.tap({64, 719});
        stage.frames(1);
        EXPECT_EQ(stage.runningLayerClass(), "MainSence");
        EXPECT_EQ(static_cast<int>(stage.effectsPlayed().size()), effects);
        const auto& events = stage.audio().events();
        // Searches from the newest event backwards, so that the stop found is the last one.
        auto stop = std::find_if(events.rbegin(), events.rend(),
                                 [](const engine::AudioEvent& e) { return e.op == "stopMusic"; });
        ASSERT_NE(stop, events.rend());
        EXPECT_TRUE(stop->releaseData);
    }
}

class SnackStoreForTheBoy : public SnackStore {
protected:
    // Replaces the base set-up, so the store is built for the boy from the start.
    void SetUp() override { start(1); }
};

// Repeats one order for the boy; what differs from the girl is his picture, his place and the
// closing sound.
TEST_F(SnackStoreForTheBoy, TheBoyStandsOnTheRightAndSaysHisOwnYummy) {
    EXPECT_EQ(picture(kChild), "S85Boy_Blink0001.png");
    EXPECT_EQ(inSheet(kChild)->position(), Point(968, 124));
    nextDrawGives(2);
    // Machine 1 with variant 2, hence the Conea pictures below.
    orderIce(1);
    waitUntilServed();
    threeBites("s85Food_Conea", "s85eatice.wav");
    lastIceBite();
    EXPECT_EQ(stage.timesPlayed("s85boyyummy.mp3"), 1);
    EXPECT_EQ(stage.timesPlayed("s85girlyummy.mp3"), 0);
}

// Begins at the loading scene and so uses a bare stage in place of the store fixture.
TEST(SnackStoreLoader, TheLoaderPreloadsTheStoreImagesAndFadesToTheStore) {
    GameStage stage;
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_STORE));
    // Belongs to the loading scene, so it is not used after the wait that leads to the store.
    auto* loader = stage.layer<SKLoading>();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->targetScene(), nullptr);
    // Checks the number of requests while the loader is still there; the next wait brings the
    // total to 1.05 s, by which time the store is running.
    stage.wait(0.35);
    EXPECT_EQ(loader->requestedCount(), 3u);
    stage.wait(0.7);
    EXPECT_EQ(stage.runningLayerClass(), "SCStore");
    EXPECT_TRUE(stage.missing().empty());
}

}  // namespace

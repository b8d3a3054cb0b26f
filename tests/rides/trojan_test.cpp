/*
 * Plays the merry-go-round scene: riders are dragged from their waiting places onto outlines on
 * the horses, and a swipe to the right starts the ride once all five sit. The tags tie the parts
 * together, since the other figures of a rider are found by adding thousands to its tag, and a
 * seated rider becomes child 1 of its horse. Tests of the ride must seat everyone first, then
 * swipe, and follow its progress through rollCount(), which goes from 1 to 5 and back to 0.
 */
#include "rides/SKTrojan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "ride_stage.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

using ridetest::RideSceneTest;

namespace {

// Tag of the waiting figure. Adding 1000 gives the figure that is dragged and then seated, and
// adding 2000 the outline on the horse. The node at plus 3000 is shown while the rider waits and
// hidden while it is carried.
constexpr int kMouse = 10, kDog = 11, kChild = 12, kCat = 13, kRabbit = 14;
constexpr int kRiders[] = {kMouse, kDog, kChild, kCat, kRabbit};
constexpr int kHorses[] = {101, 102, 103, 104, 105, 106};
// Five riders for six horses: 103 carries nobody.
const std::map<int, int> kHorseOf = {{kMouse, 104}, {kDog, 105}, {kChild, 102}, {kCat, 106}, {kRabbit, 101}};
constexpr int kHint = 9999;

// What a ride must restore for one horse and its rider.
struct HorseState {
    Point position;
    bool flipped;
    int z;
    bool riderFlipped;
    // Measured within the horse, so it changes when the rider is mirrored and not when the horse
    // moves. It is 0 for a horse without a rider.
    float riderX;
};

// Fixture with the gestures of a player and snapshots of the horses; start() can be called again
// within a test for a fresh scene.
class MerryGoRound : public RideSceneTest<SKTrojan> {
protected:
    SKTrojan* carousel() { return ride(); }
    Node* child(int tag) { return carousel()->getChildByTag(tag); }
    Sprite* sprite(int tag) { return dynamic_cast<Sprite*>(child(tag)); }
    bool shown(int tag) { return child(tag) && child(tag)->isVisible(); }
    Node* seated(int rider) {
        Node* horse = child(kHorseOf.at(rider));
        Node* onHorse = horse ? horse->getChildByTag(1) : nullptr;
        return onHorse ? onHorse : child(rider + 1000);
    }

    // Picks a rider up and moves it in small steps to `to`, the finger still down.
    void dragTo(int rider, Point to) {
        // The waiting figure gives the starting point, so the rider must not have been seated yet.
        Point from = GameStage::centreOf(child(rider));
        stage.down(from);
        stage.frames(1);
        moveTo(from, to);
    }
    void moveTo(Point from, Point to) {
        // Ten equal steps, one a frame; the last has i = 10 and lands exactly on `to`.
        for (int i = 1; i <= 10; ++i) {
            stage.move(from + (to - from) * (static_cast<float>(i) / 10));
            stage.frames(1);
        }
    }
    Point outlineCentre(int rider) { return GameStage::centreOf(child(rider + 2000)); }
    // Takes 12 frames: one for the touch, ten for the way and one after lifting, so all five
    // riders are seated in about a second.
    void seat(int rider) {
        Point to = outlineCentre(rider);
        dragTo(rider, to);
        stage.up(to);
        stage.frames(1);
    }
    void seatAll() {
        // The rabbit comes last, so its seating is the one that makes the ride ready.
        for (int rider : kRiders) seat(rider);
    }
    // Goes dx points sideways, negative to the left, and lifts at the very point where the last
    // move ended.
    void swipe(Point from, float dx) {
        stage.down(from);
        stage.frames(1);
        moveTo(from, from + Point(dx, 0));
        stage.up(from + Point(dx, 0));
        stage.frames(1);
    }
    // Copies the values, so a snapshot stays as it was while the horses move on.
    std::map<int, HorseState> horses() {
        std::map<int, HorseState> states;
        for (int tag : kHorses) {
            auto* horse = sprite(tag);
            auto* rider = dynamic_cast<Sprite*>(horse->getChildByTag(1));
            // Horse 103 has no rider, so the null checks give it false and 0.
            states[tag] = {horse->position(), horse->isFlipX(), horse->zOrder(), rider && rider->isFlipX(),
                           rider ? rider->position().x : 0};
        }
        return states;
    }
    // Steps frames (at most 12 s) until `done` answers true.
    template <class F>
    void stepUntil(F done) {
        for (int i = 0; i < 12 * 60 && !done(); ++i) stage.frames(1);
        // Returns from this helper only if the time ran out; the test itself goes on.
        ASSERT_TRUE(done());
    }
    std::vector<std::string> effectsSince(size_t start) {
        // `start` is the number of effects noted earlier, so what remains are the sounds played
        // since, in order.
        std::vector<std::string> played = stage.effectsPlayed();
        return {played.begin() + static_cast<long>(start), played.end()};
    }
    int particleSystems() {
        int count = 0;
        // Adds 1 for each child that is a particle system, since the comparison counts as 0 or 1.
        for (const auto& node : carousel()->children())
            count += dynamic_cast<engine::ParticleSystem*>(node.get()) != nullptr;
        return count;
    }
};

// Builds the scene once for each child and checks which pictures it uses and that nobody is
// seated.
TEST_F(MerryGoRound, TheChildsSpritesAreMadeForTheChosenChildAndEveryoneWaits) {
    struct Case {
        int sex;
        const char* waiting;
        const char* outline;
        const char* seated;
    };
    const Case cases[] = {{0, "S84Girl0001.png", "S84Line_Girl.png", "S84GirlSit1.png"},
                          {1, "S84Boy0001.png", "S84Line_Boy.png", "S84BoySit1.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        start(c.sex);
        EXPECT_EQ(sprite(kChild)->sourceName(), c.waiting);
        EXPECT_EQ(child(kChild)->position(), Point(516, 103));
        EXPECT_EQ(child(kChild)->zOrder(), 60);
        EXPECT_EQ(sprite(kChild + 2000)->sourceName(), c.outline);
        EXPECT_EQ(child(kChild + 2000)->position(), Point(218, 378));
        EXPECT_EQ(child(kChild + 2000)->zOrder(), 4);
        // The figure to be carried already exists at this place but stays hidden until the rider
        // is picked up.
        EXPECT_EQ(child(kChild + 1000)->position(), Point(720, 108));
        EXPECT_EQ(child(kChild + 1000)->zOrder(), 61);
        EXPECT_FALSE(shown(kChild + 1000));
        for (int rider : kRiders) {
            EXPECT_TRUE(shown(rider));
            EXPECT_TRUE(shown(rider + 3000));
            EXPECT_FALSE(shown(rider + 1000));
            // Every outline stands on its rider's horse.
            EXPECT_TRUE(
                child(kHorseOf.at(rider))->boundingBox().containsPoint(child(rider + 2000)->position()));
        }
        EXPECT_FALSE(shown(kHint));
        EXPECT_EQ(carousel()->waitingAnimals(), (std::vector<int>{10, 11, 12, 13, 14}));
        // Half a second has to be enough for the waiting animation to show another picture.
        stage.wait(0.5);
        EXPECT_NE(sprite(kChild)->sourceName(), c.waiting) << "the waiting child moves";
    }
    EXPECT_EQ(stage.audio().music(), "s84backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
}

// Each rider passes over the next rider's outline without sitting, and sits as soon as it reaches
// its own, on its own horse, where its outline was, still moving.
TEST_F(MerryGoRound, EachRiderSitsOnItsOwnOutlineOnlyAndAtOnce) {
    const std::map<int, const char*> voices = {{kMouse, "s84mousemerrygoround.mp3"},
                                               {kDog, "s84dogmerrygoround.mp3"},
                                               {kChild, "s84right.wav"},
                                               {kCat, "s84catmerrygoround.mp3"},
                                               {kRabbit, "s84rabbitmerrygoround.mp3"}};
    // The wrong outline for each rider in turn. For the rabbit it is that of the mouse, which
    // already sits by then.
    int next[] = {kDog, kChild, kCat, kRabbit, kMouse};
    for (int i = 0; i < 5; ++i) {
        int rider = kRiders[i];
        SCOPED_TRACE(rider);
        size_t before = stage.effectsPlayed().size();
        // Straight onto the other outline and from there onto its own, so that nothing in between counts.
        Point other = outlineCentre(next[i]);
        stage.down(GameStage::centreOf(child(rider)));
        stage.frames(1);
        stage.move(other);
        stage.frames(1);
        // Still a child of the scene and not of a horse: it is being carried.
        EXPECT_EQ(child(rider + 1000)->parent(), carousel()) << "not on another rider's outline";
        EXPECT_TRUE(shown(rider + 1000));
        EXPECT_FALSE(shown(rider));
        EXPECT_FALSE(shown(rider + 3000));

        Point own = outlineCentre(rider);
        // Kept from before the move so that the seated figure can be compared with it.
        Point outlineAt = child(rider + 2000)->position();
        stage.move(own);
        stage.frames(1);
        Node* horse = child(kHorseOf.at(rider));
        Node* sat = horse->getChildByTag(1);
        ASSERT_NE(sat, nullptr) << "seated before the finger is lifted";
        // The figure is now a child of the horse, yet its centre on the stage must be where the
        // outline stood; its position had to be converted to the horse's coordinates.
        EXPECT_EQ(GameStage::centreOf(sat), outlineAt);
        EXPECT_FALSE(shown(rider + 2000));
        EXPECT_EQ(sat->zOrder(), 1);
        std::vector<std::string> expected = {"s84right.wav"};
        // The child's entry is the same sound as the general one, so it is expected twice. The
        // last rider's own voice is not expected, because the call-out of all of them follows
        // instead.
        if (i < 4) expected.push_back(voices.at(rider));
        if (i == 4)
            for (const char* v : {"s84dogletsgoon.mp3", "s84catlestgoon.mp3", "s84rabbitletsgoon.mp3",
                                  "s84mouseletsgoon.mp3", "s84allright.mp3"})
                expected.push_back(v);
        EXPECT_EQ(effectsSince(before), expected);

        stage.up(own);
        stage.frames(1);
        // The rider was seated during the move, so lifting the finger must not be judged as a
        // drop.
        EXPECT_EQ(stage.timesPlayed("s84wrong.mp3"), 0) << "lifting afterwards is no wrong drop";
        std::string frame = dynamic_cast<Sprite*>(sat)->sourceName();
        stage.wait(0.2);
        EXPECT_NE(dynamic_cast<Sprite*>(sat)->sourceName(), frame) << "it keeps its frame loop on the horse";
    }
    EXPECT_TRUE(carousel()->waitingAnimals().empty());
}

TEST_F(MerryGoRound, TheRideNameShowsForEachRiderAndTheCallOutAndHintForTheLast) {
    seat(kMouse);
    Node* word = nullptr;
    // The word is found by its picture, as the test has no tag for it.
    for (const auto& node : carousel()->children())
        if (auto* s = dynamic_cast<Sprite*>(node.get()); s && s->sourceName() == "S84Word_Merrygoround.png")
            word = s;
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(word->isVisible());
    EXPECT_EQ(word->position(), Point(552, 451));
    stage.wait(2.05);
    EXPECT_FALSE(word->isVisible());

    for (int rider : {kDog, kChild, kCat}) seat(rider);
    EXPECT_FALSE(carousel()->readyToRide());
    // Counted before the last rider sits, so the one system added belongs to the moment the ride
    // becomes ready.
    int systems = particleSystems();
    seat(kRabbit);
    EXPECT_TRUE(carousel()->readyToRide());
    EXPECT_TRUE(shown(kHint));
    EXPECT_EQ(particleSystems(), systems + 1);
}

TEST_F(MerryGoRound, AWrongDropPlaysTheWrongSoundAndTheRiderGoesBack) {
    stage.down(GameStage::centreOf(child(kCat)));
    stage.frames(1);
    // One jump from the cat's place to the wrong outline, so its own outline is not touched on the
    // way.
    stage.move(outlineCentre(kMouse));
    stage.frames(1);
    stage.up(outlineCentre(kMouse));
    stage.frames(1);
    EXPECT_EQ(stage.timesPlayed("s84wrong.mp3"), 1);
    EXPECT_EQ(stage.timesPlayed("s84right.wav"), 0);
    EXPECT_TRUE(shown(kCat));
    EXPECT_TRUE(shown(kCat + 3000));
    EXPECT_FALSE(shown(kCat + 1000));
    EXPECT_TRUE(shown(kCat + 2000));
    // The whole list in its first order: the cat has not been dropped from it or moved to the end.
    EXPECT_EQ(carousel()->waitingAnimals(), (std::vector<int>{10, 11, 12, 13, 14}));
    // A touch that picks nobody up plays nothing.
    stage.tap({1000, 700});
    EXPECT_EQ(stage.timesPlayed("s84wrong.mp3"), 1);
}

// The cases differ in direction, in length on either side of the limit, and in whether everyone
// sits.
TEST_F(MerryGoRound, OnlyASwipeOfAHundredPointsToTheRightOnceEveryoneSitsStartsTheRide) {
    struct Case {
        const char* what;
        bool allSeated;
        float dx;
        bool starts;
    };
    const Case cases[] = {
        {"to the left", true, -150, false},
        {"99 points", true, 99, false},
        {"100 points", true, 100, true},
        {"before everyone sits", false, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(0);
        if (c.allSeated) {
            seatAll();
        } else {
            // Leaves out the rabbit; one missing rider is enough to refuse even a swipe of 300
            // points.
            for (int rider : {kMouse, kDog, kChild, kCat}) seat(rider);
        }
        Point before = child(101)->position();
        swipe({300, 650}, c.dx);
        // Within the first step of 1.8 s, so a ride that has started is still at roll count 1.
        stage.wait(0.5);
        EXPECT_EQ(carousel()->rollCount(), c.starts ? 1 : 0);
        EXPECT_EQ(child(101)->position() != before, c.starts);
        // Ready before the swipe and still ready after a refused one; a started ride takes both
        // the readiness and the hint away.
        EXPECT_EQ(carousel()->readyToRide(), c.allSeated && !c.starts);
        EXPECT_EQ(shown(kHint), c.allSeated && !c.starts);
    }
}

// A ride is five 1.8 s steps round the carousel with twelve turns; afterwards every horse and rider
// is back where and how it started, and the next ride is the same again.
TEST_F(MerryGoRound, TwoRidesBringEveryHorseAndRiderBackWhereAndHowTheyStarted) {
    seatAll();
    stage.wait(2.1);
    // Both rides are compared with this one snapshot, so an error too small to see after one ride
    // could add up in the second.
    std::map<int, HorseState> start = horses();
    for (int ride = 1; ride <= 2; ++ride) {
        SCOPED_TRACE(ride);
        // The count includes earlier rides, so the twelve turns are taken as a difference.
        int turns = stage.timesPlayed("s84merrytrun.wav");
        swipe({200, 650}, 150);
        // The first step: horse 101 takes the first leg and comes to the front, horse 102 turns.
        EXPECT_EQ(carousel()->rollCount(), 1);
        EXPECT_EQ(child(101)->zOrder(), 5);
        EXPECT_NE(sprite(102)->isFlipX(), start[102].flipped);
        EXPECT_FALSE(carousel()->readyToRide());
        // The ride started during the swipe, shortly before this reading, so the measured step may
        // come out a little short of 1.8 s; the tolerance of 0.15 s is nine frames.
        double began = stage.elapsed();
        stepUntil([&] { return carousel()->rollCount() == 2; });
        EXPECT_NEAR(stage.elapsed() - began, 1.8, 0.15) << "one step every 1.8 s";
        // A step carries a horse to the place of its neighbour: 101 ends its first leg where 102
        // began.
        EXPECT_NEAR(child(101)->position().x, start[102].position.x, 0.5) << "where horse 102 stood";
        EXPECT_NEAR(child(101)->position().y, start[102].position.y, 0.5);
        // A swipe during the ride changes nothing.
        swipe({200, 650}, 200);
        for (int step = 3; step <= 5; ++step) {
            stepUntil([&] { return carousel()->rollCount() == step; });
            EXPECT_EQ(child(103)->position(), child(102)->position()) << "103 travels with 102";
        }
        // Noted when the fifth and last step begins, so the list compared below holds what is
        // heard from there to the end.
        size_t endVoices = stage.effectsPlayed().size();
        // The count falls back to 0 when the ride is over.
        stepUntil([&] { return carousel()->rollCount() == 0; });
        EXPECT_EQ(carousel()->rollCount(), 0);
        EXPECT_TRUE(carousel()->readyToRide());
        EXPECT_TRUE(shown(kHint));
        EXPECT_EQ(carousel()->rollType(), 1);
        EXPECT_EQ(stage.timesPlayed("s84merrytrun.wav") - turns, 12);
        std::vector<std::string> ending = effectsSince(endVoices);
        // The same five voices as when the last rider sits, but here s84allright.mp3 comes first
        // and not last.
        std::vector<std::string> expected = {"s84allright.mp3", "s84dogletsgoon.mp3", "s84catlestgoon.mp3",
                                             "s84rabbitletsgoon.mp3", "s84mouseletsgoon.mp3"};
        EXPECT_EQ(ending, expected);
        for (auto& [tag, was] : start) {
            SCOPED_TRACE(tag);
            HorseState now = horses()[tag];
            EXPECT_NEAR(now.position.x, was.position.x, 0.5);
            EXPECT_NEAR(now.position.y, was.position.y, 0.5);
            EXPECT_EQ(now.flipped, was.flipped);
            EXPECT_EQ(now.riderFlipped, was.riderFlipped);
            // Riders are mirrored inside their horses at each turn, so a missed or doubled
            // mirroring would leave them off their seats.
            EXPECT_NEAR(now.riderX, was.riderX, 0.01);
        }
    }
}

TEST_F(MerryGoRound, ARiderTurnsWithItsHorseMirroredInsideIt) {
    seatAll();
    Node* horse = child(102);
    auto* rider = dynamic_cast<Sprite*>(horse->getChildByTag(1));
    // Read before the swipe, as the turn changes it.
    float x = rider->position().x;
    swipe({200, 650}, 150);
    stage.frames(1);  // horse 102 takes the second leg, a turn, in the first step
    EXPECT_TRUE(rider->isFlipX());
    // Mirroring within the horse's width: on a horse 200 wide, a rider at 80 would move to 120.
    EXPECT_FLOAT_EQ(rider->position().x, horse->contentSize().width - x);
    // The turn changes the rider in place; it is still the same node under tag 1.
    EXPECT_EQ(horse->getChildByTag(1), rider);
}

TEST_F(MerryGoRound, TheBackKeyOnlyTellsTheHost) {
    expectBackKeyOnlyTellsTheHost("jni:jni-java 执行完毕-----Trojan");
}

TEST_F(MerryGoRound, TheBackButtonLeavesForTheParkMapWhoseMusicKeepsPlaying) {
    {
        SCOPED_TRACE("while the ride's name shows");
        // The helper is handed the action that brings the scene into the state from which it is to
        // be left.
        expectBackButtonLeavesTheParkMapMusicPlaying([this] { seat(kMouse); });
    }
    SCOPED_TRACE("in the middle of a ride");
    expectBackButtonLeavesTheParkMapMusicPlaying([this] {
        seatAll();
        swipe({200, 650}, 150);
        // 2.5 s is inside the second step, which runs from about 1.8 to 3.6 s, so the horses are
        // on the move.
        stage.wait(2.5);
    });
}

}  // namespace

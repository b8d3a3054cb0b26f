/*
 * Plays the park map on a simulated stage and checks how rides, signs, panning, sounds and host
 * calls answer to touches. A ride and its sign carry the same tag in two separate layers, so the
 * tests go from one to the other by tag, and tables of rides drive the loops. Timed behaviour is
 * mostly checked shortly before and shortly after the moment it is due, at 60 frames a second.
 * Entering the map again replaces the layer, while the stage keeps counting sounds and host calls
 * across visits. Rides that lead to a game branch on SKLoading::canBuild().
 */
#include "home/MainSence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/VTMainScene.h"
#include "shell/SKLoading.h"
#include "support/game_stage.h"

using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Sprite;

namespace {

// The back button's spot on screen: (64, 719) in the map, which sits 33 points low.
constexpr Point kBackOnScreen{64, 686};
// Tag 9, the snack store, is a ride without a sign, which is why the second list leaves it out.
constexpr int kRideTags[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 110};
constexpr int kSignTags[] = {1, 2, 3, 4, 6, 7, 8, 10, 110};
const char* const kCantOpen = "sendMSG_CantOpenScene";

// The rides that open a game: after the sign (none for the snack store) the loader takes over, or,
// while the game is not in this build, the map says so and stays.
struct GameRide {
    int tag;
    SCENE_VALUE value;
    const char* name;  // null: no sign
    double signSeconds;
};
const GameRide kGameRides[] = {
    {6, SCENE_BALLOON, "pubballoon.wav", 1.0},
    {9, SCENE_STORE, nullptr, 0},
    {110, SCENE_SEESAW, "pubseesaw.wav", 1.0},
};

// Whether tapping the ride leaves the map for a game that this build has.
bool opensAGame(int tag) {
    // Depends on the build for the tags in kGameRides; for the rest, such as the bumper cars' 8,
    // the answer is false.
    for (const GameRide& r : kGameRides)
        if (r.tag == tag) return SKLoading::canBuild(r.value);
    return false;
}

class ParkMap : public ::testing::Test {
protected:
    void SetUp() override { enterMap(); }

    // A new map becomes the running scene.
    void enterMap() {
        // Also called in the middle of tests to start a second visit. The frame lets the new scene
        // become the running one before map is fetched again; the old pointer must not be used
        // after that.
        engine::Director::shared().runWithScene(MainSence::scene());
        stage.frames(1);
        map = stage.layer<MainSence>();
        ASSERT_NE(map, nullptr);
    }
    Node* ride(int tag) const { return map->rideLayer()->getChildByTag(tag); }
    Sprite* sprite(int tag) const { return dynamic_cast<Sprite*>(ride(tag)); }
    Node* sign(int tag) const { return map->brandLayer()->getChildByTag(tag); }
    float mapX() const { return map->position().x; }
    // The menu lies in the map's space and so must move against the map: with the map at x = -150
    // it needs x = 214 to stay at 64 on screen. Vertically 719 - 33 = 686.
    Point backButtonOnScreen() const { return map->convertToWorldSpace(map->backMenu()->position()); }
    int childrenTagged(int tag) const {
        // Counts instead of looking one up, because getChildByTag() hands back a single node and
        // would hide a leftover twin.
        const auto& children = map->rideLayer()->children();
        return static_cast<int>(std::count_if(children.begin(), children.end(),
                                              [&](const RefPtr<Node>& n) { return n->tag() == tag; }));
    }
    size_t played(const std::string& effect) const {
        auto effects = stage.effectsPlayed();
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), effect));
    }
    // A fast drag: every step is far longer than a tap allows.
    void pan(float dx) { stage.drag({640, 120}, {640 + dx, 120}, 0.1); }
    // Taps a ride's centre, first panning the park when the ride is off screen.
    void tapRide(int tag) {
        // The map stops at -218, so pan(-400) brings a centre at 1300 to 1082 when it starts from
        // 0. The centre is read again for the tap, since the ride has moved with the map.
        Point at = GameStage::centreOf(ride(tag));
        if (at.x > 1240) pan(-400);
        if (at.x < 40) pan(400);
        stage.tap(GameStage::centreOf(ride(tag)));
    }

    GameStage stage;
    MainSence* map = nullptr;
};

TEST_F(ParkMap, StartsAtTheLeftEndWithEverySignHiddenAndItsMusicLooping) {
    EXPECT_EQ(map->position(), Point(0, -33));
    EXPECT_EQ(backButtonOnScreen(), kBackOnScreen);
    for (int tag : kSignTags) {
        SCOPED_TRACE(tag);
        ASSERT_NE(sign(tag), nullptr);
        EXPECT_FALSE(sign(tag)->isVisible());
    }
    const auto& events = stage.audio().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().op, "playMusic");
    EXPECT_EQ(events.back().file, "s82backgroundmusic.mp3");
    EXPECT_TRUE(events.back().loop);
    EXPECT_TRUE(stage.missing().empty());
}

TEST_F(ParkMap, NoTwoRidesShareATapArea) {
    for (int a : kRideTags)
        for (int b : kRideTags) {
            if (a >= b) continue;
            engine::Rect ra = ride(a)->boundingBox(), rb = ride(b)->boundingBox();
            bool apart = ra.maxX() < rb.minX() || rb.maxX() < ra.minX() || ra.maxY() < rb.minY() ||
                         rb.maxY() < ra.minY();
            EXPECT_TRUE(apart) << "rides " << a << " and " << b << " overlap";
        }
}

TEST_F(ParkMap, PanningStopsAtBothEndsWhileTheBackButtonStaysOnItsSpot) {
    struct Step {
        float dx;
        float mapX;
    };
    // Moves add up until an end stops them, at -218 and at 0: -150 - 150 gives -218, not -300, and
    // the next +100 starts from there and gives -118. The last step pushes against an end already
    // reached.
    const Step steps[] = {{-150, -150}, {-150, -218}, {100, -118}, {-30, -148}, {400, 0}, {60, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dx);
        pan(step.dx);
        EXPECT_FLOAT_EQ(mapX(), step.mapX);
        EXPECT_FLOAT_EQ(map->position().y, -33);
        EXPECT_EQ(backButtonOnScreen(), kBackOnScreen);
    }
}

// A box in screen (world) points.
engine::Rect onScreen(const Node* node) {
    // boundingBox() is in the parent's space, so it is the parent's transform that takes it to the
    // screen; the node must have a parent.
    return node->parent()->nodeToWorldTransform().applyToRect(node->boundingBox());
}

// Wherever the park is panned, a tap on the part of a ride that shows brings its sign up whole on
// screen and over what shows of the ride: at its own spot, or moved in just far enough to touch the
// screen's edge.
TEST_F(ParkMap, EverySignIsWholeOnScreenWhereverItsRideIsTapped) {
    const engine::Rect screen(0, 0, 1280, 768);
    int shown = 0;
    for (float panBy : {0.0f, -109.0f, -218.0f}) {
        for (int tag : kSignTags) {
            SCOPED_TRACE("panned by " + std::to_string(panBy) + ", ride " + std::to_string(tag));
            // A new map for each tap, since a ride may react once a visit or still be busy, and a
            // sign may have been moved from the spot read next.
            enterMap();
            const float home = sign(tag)->position().x;
            if (panBy != 0) pan(panBy);
            engine::Rect ride = onScreen(this->ride(tag));
            // Clips the ride to the 1280 points of the screen: one from -40 to 120 would show 0 to
            // 120 and be tapped at x = 60.
            float left = std::max(ride.minX(), 0.0f), right = std::min(ride.maxX(), 1280.0f);
            if (right - left < 10) continue;  // too little of it shows to be tapped
            stage.tap({(left + right) / 2, ride.midY()});
            stage.frames(1);
            ASSERT_TRUE(sign(tag)->isVisible());
            ++shown;
            engine::Rect box = onScreen(sign(tag));
            EXPECT_TRUE(screen.containsPoint({box.minX(), box.minY()}) &&
                        screen.containsPoint({box.maxX(), box.maxY()}))
                << "sign from " << box.minX() << " to " << box.maxX();
            EXPECT_TRUE(box.maxX() > left && box.minX() < right) << "over the ride";
            // An exact comparison: a sign that did not have to move keeps the very same x. One
            // that did must touch an edge, give or take 0.01.
            bool atHome = sign(tag)->position().x == home;
            bool atAnEdge = std::fabs(box.minX()) < 0.01f || std::fabs(box.maxX() - 1280) < 0.01f;
            EXPECT_TRUE(atHome || atAnEdge) << "moved " << sign(tag)->position().x - home;
        }
    }
    // Keeps the skips from emptying the test: of 3 pans times 9 signs, 27 pairs, at least 20 must
    // have been tapped.
    EXPECT_GE(shown, 20);
}

TEST_F(ParkMap, AFingerThatMovesMoreThanTenPointsInOneStepTapsNothing) {
    // The park follows the finger, so a drag that starts on the bumper cars ends on them too.
    Point cars = GameStage::centreOf(ride(8));

    stage.drag(cars, cars + Point(-60, 0), 0.05);  // 20 points a step
    stage.down(GameStage::centreOf(ride(8)));
    stage.frames(1);
    // The finger ends where it began, yet the single step of 11 is enough to spoil the tap for
    // good.
    stage.move(GameStage::centreOf(ride(8)) + Point(0, 11));  // a jump up and back: the map does not move
    stage.frames(1);
    stage.move(GameStage::centreOf(ride(8)));
    stage.up(GameStage::centreOf(ride(8)));
    // Longer than the bumper cars need to call the host, so a tap wrongly taken would be noticed.
    stage.wait(1.2);
    EXPECT_EQ(played("pubclick.mp3"), 0u);
    EXPECT_EQ(stage.hostCallCount(kCantOpen), 0);

    cars = GameStage::centreOf(ride(8));
    // The limit is on the single step and not on the way covered: 60 points in 60 steps pass,
    // although the map moves from -60 to -120.
    stage.drag(cars, cars + Point(-60, 0), 1.0);  // one point a step: still a tap
    EXPECT_FLOAT_EQ(mapX(), -120);
    EXPECT_EQ(played("pubclick.mp3"), 1u);
}

// The rides that play a little scene on the map: the effect at once, the sign with the spoken name
// for 1.5 s, and no second show until the first is over.
struct AnimatedRide {
    int tag;
    const char* effect;
    const char* name;
    double busySeconds;
};
const AnimatedRide kAnimatedRides[] = {
    {2, "s82ponitswing.wav", "pubswing.wav", 3.0},
    {3, "s82pointtrampoline.wav", "pubtrampoline.wav", 3.57},
    {1, "s82pointslide.wav", "pubslide.wav", 2.0},
    {4, "s82pointroller.mp3", "pubrollercoaster.wav", 12.8},
    {7, "s82pointwheels.wav", "pubferriswheel.wav", 3.0},
};

TEST(ParkMapRides, EachAnimatedRideShowsItsSignAndIsDeafUntilItsShowIsOver) {
    for (const AnimatedRide& r : kAnimatedRides) {
        SCOPED_TRACE(r.tag);
        GameStage stage;
        engine::Director::shared().runWithScene(MainSence::scene());
        stage.frames(1);
        auto* map = stage.layer<MainSence>();
        // Taken once, for the map is not panned here; the spot stays valid even when the show
        // swaps the ride's sprite, as for tag 3.
        Point at = GameStage::centreOf(map->rideLayer()->getChildByTag(r.tag));
        Node* sign = map->brandLayer()->getChildByTag(r.tag);

        stage.tap(at);
        ASSERT_EQ(stage.effectsPlayed().back(), r.effect);
        stage.frames(1);
        EXPECT_EQ(stage.effectsPlayed().back(), r.name);
        EXPECT_TRUE(sign->isVisible());
        // The two waits enclose the sign's 1.5 s: still up at about 1.3, gone at about 1.6.
        stage.wait(1.3);
        EXPECT_TRUE(sign->isVisible());
        stage.wait(0.3);
        EXPECT_FALSE(sign->isVisible());

        size_t before = stage.effectsPlayed().size();
        // Brings the clock to 0.3 s before the end: for the swing 3.0 - 1.6 - 0.3 = 1.1 s more.
        // The 0.4 s after the ignored tap then carry it 0.1 s past the end.
        stage.wait(r.busySeconds - 1.6 - 0.3);
        stage.tap(at);
        EXPECT_EQ(stage.effectsPlayed().size(), before) << "still busy";
        stage.wait(0.4);
        stage.tap(at);
        EXPECT_EQ(stage.effectsPlayed().back(), r.effect) << "ready again";
        EXPECT_TRUE(stage.missing().empty());
    }
}

TEST_F(ParkMap, TheSheepSlidesDownAndIsPutBackOnTopWhichMakesTheSlideReadyAgain) {
    tapRide(1);
    stage.wait(1.1);
    ASSERT_NE(sprite(11), nullptr);
    EXPECT_EQ(sprite(11)->sourceName(), "s82sheep2.png");
    EXPECT_EQ(sprite(11)->position(), Point(156, 367));

    stage.wait(1.0);
    // One sheep, so the new one took the old one's place. The z-order is checked as well, because
    // a sprite added anew does not inherit it.
    EXPECT_EQ(childrenTagged(11), 1);
    EXPECT_EQ(sprite(11)->sourceName(), "s82sheep1.png");
    EXPECT_EQ(sprite(11)->position(), Point(195, 440));
    EXPECT_EQ(sprite(11)->zOrder(), 10);
    tapRide(1);
    EXPECT_EQ(played("s82pointslide.wav"), 2u) << "the step after the sheep removed itself still ran";
}

TEST_F(ParkMap, TheDogSwingsFourTimesAndATapAfterwardsStartsAFreshDog) {
    tapRide(2);
    ASSERT_NE(sprite(21), nullptr);
    EXPECT_EQ(sprite(21)->position(), Point(1051, 144));
    std::vector<std::string> shown;
    // 180 frames are the 3 s of the show. Only changes are recorded, so a picture held for many
    // frames counts once, and three pictures four times make 12 names. The dog must exist in every
    // frame, for sprite(21) is followed unchecked.
    for (int i = 0; i < 180; ++i) {
        stage.frames(1);
        if (shown.empty() || shown.back() != sprite(21)->sourceName())
            shown.push_back(sprite(21)->sourceName());
    }
    std::vector<std::string> cycle = {"s82dog1.png", "s82dog2.png", "s82dog3.png"};
    std::vector<std::string> fourTimes;
    for (int i = 0; i < 4; ++i) fourTimes.insert(fourTimes.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(shown, fourTimes);

    stage.wait(0.1);
    tapRide(2);
    EXPECT_EQ(childrenTagged(21), 1);
    EXPECT_EQ(sprite(21)->sourceName(), "s82dog1.png");
}

TEST_F(ParkMap, TheRabbitReplacesTheTrampolineAndEndsOnItsLastFrame) {
    tapRide(3);
    // The rabbit takes over tag 3, so from here on the ride looked up by that tag, also for the
    // second tap, is the rabbit.
    EXPECT_EQ(childrenTagged(3), 1);
    EXPECT_EQ(sprite(3)->sourceName(), "s82rabbitjumpc1.png");
    EXPECT_EQ(sprite(3)->position(), Point(896, 373));
    stage.wait(3.7);
    EXPECT_EQ(sprite(3)->sourceName(), "s82rabbitjumpc7.png");
    tapRide(3);
    EXPECT_EQ(childrenTagged(3), 1) << "the old rabbit makes way for the new one";
    EXPECT_EQ(sprite(3)->sourceName(), "s82rabbitjumpc1.png");
}

TEST_F(ParkMap, TheTrainClimbsAndRollsBackFourTimes) {
    tapRide(4);
    std::vector<std::string> shown;
    for (int i = 0; i < 13 * 60; ++i) {
        stage.frames(1);
        if (shown.empty() || shown.back() != sprite(41)->sourceName())
            shown.push_back(sprite(41)->sourceName());
    }
    // Four rounds of 1, 2, 3, 2 make 16 names. The first drops out of both lists, which leaves 15
    // to compare, beginning and ending with train 2. The 13 s sampled above cover the 12.8 s show.
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i)
        for (const char* frame : {"s82train1.png", "s82train2.png", "s82train3.png", "s82train2.png"})
            expected.push_back(frame);
    // The layout's train already shows the first frame, so the very first change is to frame 2.
    expected.erase(expected.begin());
    EXPECT_EQ(shown.front(), "s82train1.png");
    shown.erase(shown.begin());
    EXPECT_EQ(shown, expected);
}

TEST_F(ParkMap, EveryGondolaRocksAndComesToRestUpright) {
    tapRide(7);
    stage.wait(0.3);
    // The absolute value lets a gondola lean either way at this moment.
    for (int tag = 71; tag <= 78; ++tag) EXPECT_GT(std::fabs(ride(tag)->rotation()), 3) << tag;
    stage.wait(3.0);
    for (int tag = 71; tag <= 78; ++tag) EXPECT_NEAR(ride(tag)->rotation(), 0, 1e-3) << tag;
}

TEST_F(ParkMap, TheBumperCarsTellTheHostAtEveryTapAndTheMerryGoRoundOncePerVisit) {
    for (int i = 1; i <= 2; ++i) {
        tapRide(8);
        stage.frames(1);
        EXPECT_TRUE(sign(8)->isVisible());
        EXPECT_EQ(stage.effectsPlayed().back(), "pubbumpercars.wav");
        stage.wait(1.1);
        EXPECT_FALSE(sign(8)->isVisible());
        EXPECT_EQ(stage.hostCallCount(kCantOpen), i);
    }
    const engine::HostCall& call = stage.hostCalls().back();
    // In JNI notation, one int argument and no return value.
    EXPECT_EQ(call.signature, "(I)V");
    EXPECT_EQ(call.args, engine::bridge::HostArgs{0});

    // Two taps add a single call, from 2 to 3, as the ride answers once per map. The new map below
    // answers again and makes it 4.
    for (int i = 0; i < 2; ++i) {
        tapRide(10);
        stage.wait(1.6);
    }
    EXPECT_EQ(stage.hostCallCount(kCantOpen), 3);
    EXPECT_EQ(played("pubmerrygoround.wav"), 1u);
    EXPECT_EQ(stage.runningLayerClass(), "MainSence");

    enterMap();
    tapRide(10);
    stage.wait(1.6);
    EXPECT_EQ(stage.hostCallCount(kCantOpen), 4);
}

TEST(ParkMapGames, EachGameRideGoesToTheLoaderOrStaysWhenItsGameIsMissing) {
    for (const GameRide& r : kGameRides) {
        SCOPED_TRACE(r.tag);
        GameStage stage;
        engine::Director::shared().runWithScene(MainSence::scene());
        stage.frames(1);
        auto* map = stage.layer<MainSence>();
        if (GameStage::centreOf(map->rideLayer()->getChildByTag(r.tag)).x > 1240)
            stage.drag({640, 120}, {240, 120}, 0.1);
        Point at = GameStage::centreOf(map->rideLayer()->getChildByTag(r.tag));
        // The map may be gone once the sign is down: hold the sign itself.
        RefPtr<Node> sign = map->brandLayer()->getChildByTag(r.tag);
        // Cleared because the loader may replace the map, and a raw pointer would then dangle.
        map = nullptr;

        stage.tap(at);
        EXPECT_EQ(stage.effectsPlayed().back(), "pubclick.mp3");
        stage.frames(1);
        if (r.name) {
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(stage.effectsPlayed().back(), r.name);
            EXPECT_TRUE(sign->isVisible());
            // For a sign of 1.0 s the map must still run at about 0.8 s and the sign be down at
            // about 1.1 s.
            stage.wait(r.signSeconds - 0.2);
            EXPECT_EQ(stage.runningLayerClass(), "MainSence") << "not before the sign's wait";
            stage.wait(0.3);
            EXPECT_FALSE(sign->isVisible());
        } else {
            EXPECT_EQ(sign, nullptr) << "the snack store has no sign";
        }
        stage.frames(1);

        std::string unavailable =
            "SKLoading: scene " + std::to_string(r.value) + " is not available in this build";
        if (SKLoading::canBuild(r.value)) {
            ASSERT_NE(stage.layer<SKLoading>(), nullptr);
            EXPECT_EQ(stage.layer<SKLoading>()->sceneValue(), r.value);
            continue;
        }
        EXPECT_TRUE(stage.logged(unavailable));
        EXPECT_EQ(stage.runningLayerClass(), "MainSence");
        EXPECT_EQ(stage.hostCallCount(kCantOpen), 0);
        // A second tap on the same map tells the rides that react once from the store. The lines
        // are counted because logged() only says whether the text occurs: 1 for a ride with a
        // sign, 2 for the store.
        stage.tap(at);
        stage.wait(r.signSeconds + 0.2);
        auto lines = stage.logLines();
        auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(unavailable) != std::string::npos;
        });
        EXPECT_EQ(count, r.name ? 1 : 2)
            << "the balloon stand and the seesaw react once a visit, the store every time";
    }
}

TEST_F(ParkMap, TheBackButtonAndTheBackKeyLeadToANewHome) {
    // Goes to the far end, x = -218, so the tap also shows that the button stayed under its screen
    // spot.
    pan(-400);
    stage.tap(kBackOnScreen);
    stage.frames(1);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_EQ(played("basebackaudio.mp3"), 1u);
    const auto& events = stage.audio().events();
    auto stop = std::find_if(events.begin(), events.end(),
                             [](const engine::AudioEvent& e) { return e.op == "stopMusic"; });
    ASSERT_NE(stop, events.end());
    EXPECT_TRUE(stop->releaseData);

    enterMap();
    stage.back();
    stage.frames(1);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_EQ(played("basebackaudio.mp3"), 2u);
    EXPECT_TRUE(stage.missing().empty());
}

TEST_F(ParkMap, TheDecorationsKeepMovingBetweenTheirMarks) {
    struct Shuttle {
        int tag;
        Point a, b;
    };
    const Shuttle shuttles[] = {{81, {1251, 331}, {1223, 331}}, {82, {1294, 331}, {1323, 331}},
                                {101, {773, 613}, {773, 636}},  {102, {897, 616}, {897, 587}},
                                {103, {839, 648}, {839, 638}},  {104, {833, 587}, {833, 616}},
                                {105, {738, 633}, {738, 592}}};
    struct Rocker {
        int tag;
        float low, high;
    };
    const Rocker rockers[] = {{61, -5, 5}, {110, -9, 9}};

    std::vector<Point> low(std::size(shuttles), Point(1e9, 1e9)),
        high(std::size(shuttles), Point(-1e9, -1e9));
    std::vector<float> least(std::size(rockers), 1e9), most(std::size(rockers), -1e9);
    float spinStart = ride(93)->rotation();
    // 270 frames, 4.5 s. The extremes must hit both marks within 0.01, so a decoration has to be
    // seen at either end at least once in that time.
    for (int frame = 0; frame < 4 * 60 + 30; ++frame) {
        stage.frames(1);
        for (size_t i = 0; i < std::size(shuttles); ++i) {
            Point p = ride(shuttles[i].tag)->position();
            low[i] = {std::min(low[i].x, p.x), std::min(low[i].y, p.y)};
            high[i] = {std::max(high[i].x, p.x), std::max(high[i].y, p.y)};
        }
        for (size_t i = 0; i < std::size(rockers); ++i) {
            least[i] = std::min(least[i], ride(rockers[i].tag)->rotation());
            most[i] = std::max(most[i], ride(rockers[i].tag)->rotation());
        }
    }
    for (size_t i = 0; i < std::size(shuttles); ++i) {
        SCOPED_TRACE(shuttles[i].tag);
        const Shuttle& s = shuttles[i];
        // The marks come in no fixed order, hence min and max: for tag 81 a is the right one,
        // 1251, and b the left, 1223.
        EXPECT_NEAR(low[i].x, std::min(s.a.x, s.b.x), 0.01);
        EXPECT_NEAR(high[i].x, std::max(s.a.x, s.b.x), 0.01);
        EXPECT_NEAR(low[i].y, std::min(s.a.y, s.b.y), 0.01);
        EXPECT_NEAR(high[i].y, std::max(s.a.y, s.b.y), 0.01);
    }
    for (size_t i = 0; i < std::size(rockers); ++i) {
        SCOPED_TRACE(rockers[i].tag);
        EXPECT_NEAR(least[i], rockers[i].low, 0.01);
        EXPECT_NEAR(most[i], rockers[i].high, 0.01);
    }
    // 180 * 270 / 60 = 810 degrees, so the rotation must run on past 360 without wrapping. At 3
    // degrees a frame the tolerance of 3.1 allows one frame of difference.
    EXPECT_NEAR(ride(93)->rotation() - spinStart, 180 * (4 * 60 + 30) / 60.0, 3.1) << "half a turn a second";
}

TEST(ParkMapLoader, TheLoaderBringsThePark) {
    GameStage stage;
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_MAIN));
    stage.wait(0.9);
    EXPECT_EQ(stage.runningLayerClass(), "MainSence");
    EXPECT_TRUE(stage.missing().empty());
}

TEST(ParkMapLoader, TheLoaderBuildsExactlyTheScenesItSaysItCan) {
    GameStage stage;
    // Walks the numbers between the two ends, so a scene value outside them would not be covered.
    for (int v = SCENE_PRACTICE; v <= SCENE_UNIT; ++v) {
        auto value = static_cast<SCENE_VALUE>(v);
        SCOPED_TRACE(v);
        engine::Director::shared().runWithScene(SKLoading::scene(value));
        stage.frames(1);
        ASSERT_NE(stage.layer<SKLoading>(), nullptr);
        // Checked one frame in, while the loader itself still runs; both sides must agree for
        // values it can build and for those it cannot.
        EXPECT_EQ(stage.layer<SKLoading>()->targetScene() != nullptr, SKLoading::canBuild(value));
    }
}

TEST_F(ParkMap, EverySoundTheMapPlaysIsPackaged) {
    for (int tag : kRideTags) {
        // A ride that opens a game would end the visit and leave no map for the tags after it.
        if (opensAGame(tag)) continue;
        tapRide(tag);
        // Enough for a spoken name and its sign, not for every show: the roller coaster runs 12.8
        // s, so a busy ride must not block the others.
        stage.wait(1.6);
    }
    stage.back();
    stage.frames(1);
    std::set<std::string> files;
    for (const engine::AudioEvent& e : stage.audio().events())
        if (!e.file.empty()) files.insert(e.file);
    const std::set<std::string> mapSounds = {
        "s82backgroundmusic.mp3", "s82ponitswing.wav",  "s82pointtrampoline.wav", "s82pointslide.wav",
        "s82pointroller.mp3",     "s82pointwheels.wav", "pubclick.mp3",           "basebackaudio.mp3",
        "pubslide.wav",           "pubswing.wav",       "pubtrampoline.wav",      "pubrollercoaster.wav",
        "pubferriswheel.wav",     "pubbumpercars.wav",  "pubmerrygoround.wav"};
    for (const std::string& sound : mapSounds)
        EXPECT_EQ(files.count(sound), 1u) << sound << " was not played";
    // The two game rides' names are heard only while their games are missing from the build.
    files.insert({"pubballoon.wav", "pubseesaw.wav"});
    for (const std::string& file : files) {
        // Looks up everything heard, not only the names listed above. The path is joined at
        // compile time, so the macro must be a string literal.
        std::ifstream in(std::string(MERRIVALE_SOURCE_DIR "/Resources/") + file);
        EXPECT_TRUE(in.good()) << file;
    }
    EXPECT_TRUE(stage.missing().empty());
}

}  // namespace

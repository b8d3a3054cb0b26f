/*
 * Plays the bumper cars from seating two riders to the win and the next game. A rider dragged onto
 * a free car sits down at once; when both cars are full the riders call out, the cars start to
 * rock, and a touch on one rams the other for one health point. The tenth hit ends the game, and
 * the layer then resets itself. Touches on a car count only while carsRunning() is true, so the
 * helpers wait for that first. The voices pass through the globals body1_sound and body2_sound.
 */
#include "rides/SKBumperCar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "ride_stage.h"

using engine::Node;
using engine::ParticleSystem;
using engine::Point;
using engine::Sprite;

using ridetest::RideSceneTest;

namespace {

// The riders' tags run without a gap, so the tests loop from kElephant to kCayman. Each rider's
// drag figure has its tag plus 2000 and its face plus 3000: the sheep is 11, 2011 and 3011.
constexpr int kElephant = 10, kSheep = 11, kChild = 12, kCayman = 13;
constexpr int kLeftCar = 6, kRightCar = 7, kLeftBar = 8, kRightBar = 9;
constexpr Point kLeftHome{255, 592};
constexpr Point kRightHome{769, 592};

class BumperCars : public RideSceneTest<SKBumperCar> {
protected:
    SKBumperCar* cars() { return ride(); }
    Node* child(int tag) { return cars()->getChildByTag(tag); }
    Node* car(bool left) { return child(left ? kLeftCar : kRightCar); }
    // A missing node counts as not shown.
    bool shown(int tag) { return child(tag) && child(tag)->isVisible(); }

    // Picks up a waiting rider and moves it in small steps to `to`, without lifting the finger.
    void dragTo(int rider, Point to) {
        Point from = GameStage::centreOf(child(rider));
        stage.down(from);
        stage.frames(1);
        // Ten equal steps with a frame after each, the tenth exactly on the target. The small
        // steps matter because a rider sits down as soon as the finger reaches a free car, before
        // it is lifted.
        for (int i = 1; i <= 10; ++i) {
            stage.move(from + (to - from) * (static_cast<float>(i) / 10));
            stage.frames(1);
        }
    }
    // Aims at the cars' home places, so it works only while the cars stand there, before they
    // begin to rock.
    void seat(int rider, bool left) {
        Point to = left ? kLeftHome : kRightHome;
        dragTo(rider, to);
        stage.up(to);
        stage.frames(1);
    }
    // Seats two riders and waits until the cars rock.
    void startCars(int left, int right) {
        seat(left, true);
        seat(right, false);
        waitForCars();
    }
    // Gives up after 360 frames, six seconds at 60 a second. That has to cover both the start
    // after seating and the end of a ram.
    void waitForCars() {
        for (int i = 0; i < 6 * 60 && !cars()->carsRunning(); ++i) stage.frames(1);
        ASSERT_TRUE(cars()->carsRunning());
    }
    // Touches a car while the cars run: it rams the other one.
    void ram(bool left) {
        waitForCars();
        stage.tap(GameStage::centreOf(car(left)));
    }
    std::vector<ParticleSystem*> particles() {
        std::vector<ParticleSystem*> found;
        for (const auto& node : cars()->children())
            if (auto* p = dynamic_cast<ParticleSystem*>(node.get())) found.push_back(p);
        return found;
    }
    // Whether a child of `parent` shows that frame.
    static bool showsPicture(Node* parent, const std::string& frame) {
        for (const auto& node : parent->children())
            if (auto* sprite = dynamic_cast<Sprite*>(node.get()); sprite && sprite->sourceName() == frame)
                return true;
        return false;
    }
};

TEST_F(BumperCars, BuiltWithFourRidersWaitingEmptyCarsAtHomeFullBarsAndHiddenFaces) {
    const Point waiting[] = {{267, 119}, {464, 114}, {601, 101}, {732, 137}};
    for (int rider = kElephant; rider <= kCayman; ++rider) {
        EXPECT_TRUE(shown(rider));
        EXPECT_EQ(child(rider)->position(), waiting[rider - kElephant]);
        EXPECT_FALSE(shown(rider + 2000)) << "drag figures wait hidden";
        EXPECT_EQ(child(rider + 3000)->position(), Point(-1000, 706));
        // The seated figures exist from the start but hang in no car; having a parent is how the
        // tests tell that a rider sits.
        EXPECT_EQ(cars()->seatedSprite(rider)->parent(), nullptr);
    }
    EXPECT_EQ(car(true)->position(), kLeftHome);
    EXPECT_EQ(car(false)->position(), kRightHome);
    EXPECT_EQ(child(kLeftBar)->scaleX(), 1);
    EXPECT_TRUE(dynamic_cast<Sprite*>(child(kRightBar))->isFlipX());
    EXPECT_EQ(cars()->waitingRiders(), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(stage.audio().music(), "s87backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
    EXPECT_TRUE(cars()->isKeypadEnabled());
}

// Every rider, for the boy and the girl, in either car: it sits as soon as the finger reaches the
// free car, mirrored in the left one, honks (not the child) and sets that car's voice.
TEST_F(BumperCars, ARiderSitsDuringTheDragInTheCarItReaches) {
    struct Case {
        int rider;
        int sex;
        bool left;
        Point seat;  // in the car, before the left car mirrors it
        const char* sound;
        const char* voice;
        float faceX;
    };
    const Case cases[] = {
        {kElephant, 0, true, {133, 210}, "s87elebumper.mp3", "s87eleletsgoon.mp3", 259},
        {kSheep, 1, false, {126, 159}, "s87sheepbumper.mp3", "s87sheepletsgoon.mp3", 758},
        {kCayman, 0, false, {125, 178}, "s87crocbumper.mp3", "s87crocletsgoon.mp3", 755},
        {kChild, 1, true, {132, 196}, nullptr, "", 256},
        {kChild, 0, false, {152, 192}, nullptr, "", 755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rider " << c.rider << ", sex " << c.sex << ", left " << c.left);
        start(c.sex);
        // A marker that no rider sets. The child's voice is an empty string, so starting from an
        // empty one would not show whether the car's voice had been written.
        body1_sound = body2_sound = "unset";
        // Counted beforehand, so that the check below looks only at the honk added by this drag.
        int honks = c.sound ? stage.timesPlayed(c.sound) : 0;
        dragTo(c.rider, c.left ? kLeftHome : kRightHome);  // the finger is still down

        Node* seated = cars()->seatedSprite(c.rider);
        ASSERT_EQ(seated->parent(), car(c.left));
        EXPECT_EQ(seated->tag(), 1);
        float width = car(c.left)->contentSize().width;
        // The left car's figure is mirrored, so its x is measured from the other edge: the
        // elephant's 133 becomes the width minus 133, while y stays the same.
        EXPECT_EQ(seated->position(), c.left ? Point(width - c.seat.x, c.seat.y) : c.seat);
        EXPECT_EQ(dynamic_cast<Sprite*>(seated)->isFlipX(), c.left);
        EXPECT_EQ(c.left ? body1_sound : body2_sound, c.voice);
        EXPECT_EQ(c.left ? body2_sound : body1_sound, "unset");
        if (c.sound) {
            EXPECT_EQ(stage.timesPlayed(c.sound), honks + 1);
        }
        EXPECT_EQ(c.left ? cars()->leftRider() : cars()->rightRider(), c.rider);
        EXPECT_FALSE(shown(c.rider));
        EXPECT_FALSE(shown(c.rider + 2000));
        Node* face = child(c.rider + 3000);
        EXPECT_EQ(face->position(), Point(c.faceX, 706));
        // The faces mirror the other way round from the seated riders: the one for the right car
        // is flipped.
        EXPECT_EQ(dynamic_cast<Sprite*>(face)->isFlipX(), !c.left);
        ASSERT_EQ(seated->children().size(), 1u) << "the speech bubble";
        EXPECT_TRUE(showsPicture(seated, c.left ? "s83word1.png" : "s83word2.png"));
        EXPECT_EQ(cars()->waitingRiders().size(), 3u);

        stage.up(c.left ? kLeftHome : kRightHome);
        stage.wait(1.2);
        EXPECT_TRUE(seated->children().empty()) << "the bubble fades and goes";
    }
}

TEST_F(BumperCars, ADropAnywhereButOnAFreeCarSendsTheRiderBack) {
    seat(kElephant, true);
    int honks = stage.timesPlayed("s87sheepbumper.mp3");
    // Over the taken left car, then let go on the floor between the cars.
    dragTo(kSheep, kLeftHome);
    EXPECT_TRUE(shown(kSheep + 2000)) << "still held over the taken car";
    EXPECT_EQ(cars()->seatedSprite(kSheep)->parent(), nullptr);
    stage.move({512, 400});
    stage.up({512, 400});
    stage.frames(1);

    EXPECT_TRUE(shown(kSheep));
    EXPECT_EQ(child(kSheep)->position(), Point(464, 114));
    EXPECT_FALSE(shown(kSheep + 2000));
    EXPECT_EQ(cars()->waitingRiders(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(stage.timesPlayed("s87sheepbumper.mp3"), honks);
    EXPECT_EQ(cars()->rightRider(), 0);
}

TEST_F(BumperCars, BothCarsFullTheRidersCallOutAndTheCarsStartRocking) {
    struct Case {
        int left, right;
        std::vector<std::string> voices;
    };
    // In the second row the child sits in the left car without a voice, so only the sheep is heard
    // and the list has one entry.
    const Case cases[] = {
        {kElephant, kCayman, {"s87eleletsgoon.mp3", "s87crocletsgoon.mp3"}},
        {kChild, kSheep, {"s87sheepletsgoon.mp3"}},  // the child's voice is empty
    };
    for (const Case& c : cases) {
        start(0);
        seat(c.left, true);
        seat(c.right, false);
        for (int rider = kElephant; rider <= kCayman; ++rider)
            if (rider != c.left && rider != c.right) {
                EXPECT_FALSE(shown(rider));
            }
        // The two riders left over are no longer on offer either, so nobody can be picked up once
        // both cars are full.
        EXPECT_TRUE(cars()->waitingRiders().empty());

        // A car touched before the start does nothing.
        stage.tap(kLeftHome);
        // A tap on the left car would cost the right one a point if the cars were running, so a
        // full 10 shows that it was ignored.
        EXPECT_EQ(cars()->rightHealth(), 10);
        // Seating may already have played honks; only the effects added after this point are
        // compared with the voices.
        size_t before = stage.effectsPlayed().size();
        stage.wait(1.5);
        std::vector<std::string> played = stage.effectsPlayed();
        std::vector<std::string> voices(played.begin() + static_cast<long>(before), played.end());
        EXPECT_EQ(voices, c.voices);
        EXPECT_TRUE(showsPicture(cars(), "s83sentence2.png")) << "Let's go!";
        EXPECT_FALSE(cars()->carsRunning());
        stage.wait(2.0);
        EXPECT_TRUE(cars()->carsRunning());
        // Compared with a position read moments before, as the car is already rocking and may be
        // off its home place. The right car is measured against its home.
        Point left = car(true)->position();
        stage.wait(0.3);
        EXPECT_GT(car(true)->position().x, left.x) << "the left car rocks towards the right one";
        EXPECT_LT(car(false)->position().x, kRightHome.x);
    }
}

TEST_F(BumperCars, ARamClosesTheGapShakesTheOtherRiderAndCostsItOneHealthPoint) {
    startCars(kElephant, kSheep);
    stage.wait(0.25);  // the cars are part-way through their rocking
    // Read before the tap, because the crash effect is placed from the positions the cars had when
    // touched, not from those at the impact.
    Point l = car(true)->position(), r = car(false)->position();
    float width = car(false)->contentSize().width;
    float height = car(true)->contentSize().height;
    size_t systemsBefore = particles().size();
    stage.tap(GameStage::centreOf(car(true)));
    EXPECT_FALSE(cars()->carsRunning());
    EXPECT_EQ(stage.timesPlayed("pubbumpercars.wav"), 1);
    EXPECT_EQ(cars()->rightHealth(), 9);
    EXPECT_EQ(cars()->leftHealth(), 10);
    // A bar's scale is the health divided by 10, so 9 points give 0.9.
    EXPECT_FLOAT_EQ(child(kRightBar)->scaleX(), 0.9f);

    std::vector<ParticleSystem*> systems = particles();
    ASSERT_EQ(systems.size(), systemsBefore + 1);
    ParticleSystem* crash = systems.back();
    EXPECT_EQ(crash->position(), Point(r.x - width / 2, l.y - height / 2 + 80))
        << "taken before the cars move";
    EXPECT_EQ(crash->zOrder(), 1000);
    // The effect is created at the touch but stays hidden, and the crash sound silent, until the
    // dash ends about a tenth of a second later.
    EXPECT_FALSE(crash->isVisible());
    EXPECT_EQ(stage.timesPlayed("s87crash.mp3"), 0);
    EXPECT_TRUE(showsPicture(cars(), "s83word2.png")) << "Bump!";

    // Touching a car in the middle of the ram does nothing.
    stage.tap(GameStage::centreOf(car(false)));
    // A tap on the right car would have cost the left one a point, so its 10 shows that the second
    // touch was ignored.
    EXPECT_EQ(cars()->leftHealth(), 10);
    stage.wait(0.11);
    EXPECT_NEAR(car(true)->position().x, r.x - 280, 15) << "the left car dashed into the right one";
    EXPECT_TRUE(crash->isVisible());
    EXPECT_EQ(stage.timesPlayed("s87crash.mp3"), 1);
    stage.wait(0.2);
    EXPECT_EQ(stage.pictureOf(car(false), 1), "s87sheepsit2.png") << "the rammed rider is shaken";
    EXPECT_GT(car(false)->position().x, r.x) << "and its car pushed away";

    // Brings the time since the touch to 1.31 s, just past the 1.2 s of the ram, by which point
    // the rider is back to its first picture.
    stage.wait(1.0);
    EXPECT_TRUE(cars()->carsRunning()) << "both ram sequences last 1.2 s";
    EXPECT_EQ(stage.pictureOf(car(false), 1), "s87sheepsit1.png");
}

// Ten rams against one car end the game: the other car's own rams taken do not heal it.
TEST_F(BumperCars, TenRamsWinTheGameAndANewGameStartsTwoSecondsLater) {
    startCars(kCayman, kChild);
    // One hit on the car that will win, so that its health of 9 and bar of 0.9 can be checked at
    // the end and the reset has both cars to restore.
    ram(false);  // the right car hits the left one once
    for (int i = 1; i <= 10; ++i) {
        ram(true);
        EXPECT_EQ(cars()->rightHealth(), 10 - i);
        EXPECT_FLOAT_EQ(child(kRightBar)->scaleX(), (10 - i) * 0.1f);
    }
    EXPECT_EQ(cars()->leftHealth(), 9);
    EXPECT_FLOAT_EQ(child(kLeftBar)->scaleX(), 0.9f);
    // One ram by the right car and ten by the left.
    EXPECT_EQ(stage.timesPlayed("pubbumpercars.wav"), 11);

    stage.wait(1.3);
    EXPECT_EQ(stage.timesPlayed("s87win.mp3"), 1);
    EXPECT_FALSE(cars()->carsRunning());
    EXPECT_FALSE(cars()->isTouchEnabled());
    bool winStars = false;
    // The z-order sets the win effect apart from the crash effects, which use 1000, and the
    // position ties it to the left car's sign.
    for (ParticleSystem* p : particles()) winStars |= p->position() == Point(268, 706) && p->zOrder() == 0;
    EXPECT_TRUE(winStars) << "over the winning left car's sign";
    Point stopped = car(true)->position();
    stage.wait(0.5);
    EXPECT_EQ(car(true)->position(), stopped) << "the cars stand still";

    // In all 3.4 s after the last ram: 1.2 s for the ram, two seconds of pause, and a little to
    // spare.
    stage.wait(1.6);
    EXPECT_TRUE(cars()->isTouchEnabled());
    EXPECT_EQ(cars()->leftHealth(), 10);
    EXPECT_EQ(cars()->rightHealth(), 10);
    EXPECT_EQ(child(kLeftBar)->scaleX(), 1);
    EXPECT_EQ(child(kRightBar)->scaleX(), 1);
    EXPECT_EQ(car(true)->position(), kLeftHome);
    EXPECT_EQ(car(false)->position(), kRightHome);
    EXPECT_EQ(cars()->waitingRiders(), (std::vector<int>{10, 11, 12, 13}));
    for (int rider = kElephant; rider <= kCayman; ++rider) {
        EXPECT_TRUE(shown(rider));
        EXPECT_EQ(cars()->seatedSprite(rider)->parent(), nullptr);
        EXPECT_EQ(child(rider + 3000)->position().x, -1000);
    }
    // Still one: starting the new game does not announce the win again.
    EXPECT_EQ(stage.timesPlayed("s87win.mp3"), 1);

    // The next game plays as the first did.
    startCars(kSheep, kElephant);
    ram(false);
    EXPECT_EQ(cars()->leftHealth(), 9);
}

TEST_F(BumperCars, TheBackKeyOnlyTellsTheHost) {
    expectBackKeyOnlyTellsTheHost("jni:jni-java 执行完毕----BumperCar");
}

// The back button goes straight to a new park map, whose music keeps playing whatever the cars'
// layer still had waiting.
TEST_F(BumperCars, TheBackButtonLeavesForTheParkMapAndLeavesItsMusicPlaying) {
    struct Case {
        const char* when;
        double seconds;  // after both cars are full; a ram when negative
    };
    // The times catch the layer with different work waiting: at 0.5 s the call to start is still
    // to come, at 2.0 s the cars are not yet rocking, and the last case leaves 0.2 s into a ram
    // that lasts 1.2 s.
    const Case cases[] = {
        {"before the start signal", 0.5}, {"before the cars start", 2.0}, {"during a ram", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        expectBackButtonLeavesTheParkMapMusicPlaying([&] {
            seat(kElephant, true);
            seat(kSheep, false);
            if (c.seconds < 0) {
                ram(true);
                stage.wait(0.2);
            } else {
                stage.wait(c.seconds);
            }
        });
    }
}

}  // namespace

/*
 * Plays the seesaw by drags and taps and checks where the riders sit, which end goes down, who
 * speaks and how long touches stay off. A Step names one gesture; a Player finds the picture to
 * grab, sends the touches and, unless told otherwise, settles before the next step. A change on
 * the seats leads to a weighing, which speaks a line, may tip or swing the board and locks touches
 * meanwhile. Sides are told apart by the board's x, 484, and the tilt by the sign of its rotation,
 * 9 degrees at rest.
 */
#include "rides/SCSeesaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "ride_stage.h"
#include "rides/PlayerSex.h"
#include "shell/SKLoading.h"

using engine::Node;
using engine::Point;

using ridetest::RideSceneTest;
using ridetest::RideStage;

namespace {

// A character's number does three jobs: it is the tag of its standing picture, its weight on the
// seesaw and its index in kStanding. Its shadow, dragged picture and seat picture have the tags
// 100, 200 and 300 plus that number, so the crocodile's are 104, 204 and 304.
constexpr int kCat = 1, kDog = 2, kChild = 3, kCroc = 4, kElephant = 5;
// The empty first entry lets the table be indexed by character number, which starts at 1.
constexpr Point kStanding[] = {{}, {722, 87}, {486, 89}, {618, 128}, {832, 145}, {300, 167}};
// Both drops lie well above y 250, at or below which a released character goes back to the ground,
// and one on each side of the board's x, 484, so the drop point alone chooses the side.
constexpr Point kLeftDrop{200, 470};
constexpr Point kRightDrop{770, 470};
constexpr const char* kSitDown = "s83sitdown.wav";

// Where the riders end up after the seesaw moves, per side: seats down, seats up, elephant down, up.
struct Places {
    // The arrays run from the seat nearest the middle outwards, the same order as leftSeats() and
    // rightSeats(), so a rider's index in its side's list is also its index here.
    Point down[3], up[3], elephantDown, elephantUp;
};
// The two tables mirror each other about x 484: the inner seats at 265 and 703 are both 219 away
// from it. On a side that is down the outer seats are lower (441, 431, 421), and on a side that is
// up they are higher (509, 524, 539).
constexpr Places kLeftPlaces{
    {{265, 441}, {195, 431}, {135, 421}}, {{265, 509}, {195, 524}, {135, 539}}, {210, 411}, {210, 491}};
constexpr Places kRightPlaces{
    {{703, 441}, {773, 431}, {833, 421}}, {{703, 509}, {773, 524}, {833, 539}}, {758, 411}, {758, 491}};

// Sit drags a character from the ground to a side. Off drags a seated one down to the ground, Back
// lifts it and lets it fall back into its own seat, which makes the seesaw weigh again, and Tap
// only makes it speak.
enum class Do { Sit, Off, Back, Tap };
struct Step {
    Do what;
    int no;
    bool left = false;
    bool settle = true;  // wait for the seesaw and its line before the next step
};
Step sitLeft(int no, bool settle = true) {
    return {Do::Sit, no, true, settle};
}
Step sitRight(int no, bool settle = true) {
    return {Do::Sit, no, false, settle};
}
Step off(int no) {
    return {Do::Off, no};
}
Step back(int no) {
    return {Do::Back, no};
}
// Leaves the tapped line still speaking when the next step starts. Tests use this to seat someone
// during the line, when a new seat is not weighed.
Step tapWithoutWaiting(int no) {
    return {Do::Tap, no, false, false};
}

// Plays the seesaw through the touch path: drags from the ground, lifts from seats, taps.
class Player {
public:
    explicit Player(RideStage& stage) : stage_(stage) {}
    // Looked up at each call and not stored, so a Player may be built before its stage has started
    // a scene.
    SCSeesaw* seesaw() const { return stage_.layer<SCSeesaw>(); }
    Node* seat(int no) const { return seesaw()->getChildByTag(300 + no); }
    Node* standing(int no) const { return seesaw()->getChildByTag(no); }
    Node* bubble(int kind) const { return seesaw()->bubbleSheet()->getChildByTag(kind); }
    bool bubbleShown(int kind) const { return bubble(kind) && bubble(kind)->isVisible(); }
    // A positive rotation means the right end is down. While the board is turning this gives only
    // the current sign, so the resting tilt has to be read after settle() or a long enough wait.
    bool rightDown() const { return seesaw()->board()->rotation() > 0; }

    void run(const Step& step) {
        switch (step.what) {
            case Do::Sit:
                stage_.drag(kStanding[step.no], step.left ? kLeftDrop : kRightDrop, 0.2);
                break;
            // Moves straight down to y 120, below the 250 line, so the release counts as leaving
            // the seesaw.
            case Do::Off: {
                Point at = seatPoint(step.no);
                stage_.drag(at, {at.x, 120}, 0.3);
                break;
            }
            // The 60 points upwards are more than the 10 needed to lift a seated character, and
            // the release stays above y 250, so the character returns to its seat and the seesaw
            // is weighed again.
            case Do::Back: {
                Point at = seatPoint(step.no);
                stage_.drag(at, {at.x, at.y + 60}, 0.3);
                break;
            }
            case Do::Tap:
                stage_.tap(seatPoint(step.no));
                break;
        }
        if (step.settle) settle();
    }
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) run(step);
    }
    // Waits until touches are on again (at most 6 s), then until any line has ended.
    void settle() {
        // Counts frames at 60 a second, so a lock that never ends fails after 6 s instead of
        // hanging the test. The 1.3 s afterwards outlast a line of 1.2 s, which matters because a
        // seat made while a tapped line speaks would not be weighed.
        for (int i = 0; i < 6 * 60 && !seesaw()->isTouchEnabled(); ++i) stage_.frames(1);
        // A fatal assertion returns only from settle(), so the caller carries on with its next
        // step after a failure here.
        ASSERT_TRUE(seesaw()->isTouchEnabled()) << "touches never came back";
        stage_.wait(1.3);
    }
    Point seatPoint(int no) const {
        Node* picture = seat(no);
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded and the zero point returned, which keeps the null picture from being
        // dereferenced.
        EXPECT_NE(picture, nullptr) << "character " << no << " is not seated";
        return picture ? GameStage::centreOf(picture) : Point();
    }
    int played(const std::string& effect) const { return stage_.timesPlayed(effect); }

private:
    RideStage& stage_;
};

void expectAt(Node* node, Point expected, const std::string& what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_NEAR(node->position().x, expected.x, 0.01) << what;
    EXPECT_NEAR(node->position().y, expected.y, 0.01) << what;
}

// Every rider and both handrails stand where the tilt puts them.
void expectRidersPlaced(Player& play) {
    SCSeesaw* seesaw = play.seesaw();
    bool rightDown = play.rightDown();
    for (std::size_t i = 0; i < seesaw->leftSeats().size(); ++i)
        expectAt(seesaw->leftSeats()[i].get(), rightDown ? kLeftPlaces.up[i] : kLeftPlaces.down[i],
                 "left seat " + std::to_string(i + 1));
    for (std::size_t i = 0; i < seesaw->rightSeats().size(); ++i)
        expectAt(seesaw->rightSeats()[i].get(), rightDown ? kRightPlaces.down[i] : kRightPlaces.up[i],
                 "right seat " + std::to_string(i + 1));
    if (Node* elephant = play.seat(kElephant)) {
        // The elephant is in neither seat list, so its side has to be read from its position. Its
        // end is down when exactly one of "it sits left" and "the right end is down" holds: on the
        // left with the right end down both are true, and the elephant is up.
        const Places& end = elephant->position().x < 484 ? kLeftPlaces : kRightPlaces;
        bool down = (elephant->position().x < 484) != rightDown;
        expectAt(elephant, down ? end.elephantDown : end.elephantUp, "elephant");
    }
    // The handrails have no tag of their own. They are found as the board's untagged siblings
    // above y 360, the left one first, and the count is checked before the two are indexed. The
    // rail on the lower end stands at y 371, the other at 419.
    std::vector<Point> rails;
    for (const auto& part : seesaw->board()->parent()->children())
        if (part.get() != seesaw->board() && part->tag() == Node::kNoTag && part->position().y > 360)
            rails.push_back(part->position());
    ASSERT_EQ(rails.size(), 2u);
    EXPECT_EQ(rails[0], rightDown ? Point(320, 419) : Point(320, 371));
    EXPECT_EQ(rails[1], rightDown ? Point(648, 371) : Point(648, 419));
}

class Seesaw : public RideSceneTest<SCSeesaw> {
protected:
    // Takes a reference to the fixture's stage, which as a base class member is already built at
    // this point. The scene itself starts only later, in SetUp().
    Player play{stage};
};

TEST(SeesawBuilding, EveryCharacterStandsWithItsShadowAndHasItsDraggedAndSeatPicturesForEitherChild) {
    struct Child {
        int sex;
        const char* standing;
        const char* shadow;
        const char* dragged;
        const char* seat;
    };
    // The 7 shows that it is not only 0 that gives the girl: its row expects the same pictures as
    // the row for 0.
    for (const Child& c : {Child{0, "s83girl1.png", "s80shadow4.png", "s83girlpull1.png", "s83sit1.png"},
                           Child{1, "s83boy1.png", "s80shadow3.png", "s83boypull1.png", "s83sit2.png"},
                           Child{7, "s83girl1.png", "s80shadow4.png", "s83girlpull1.png", "s83sit1.png"}}) {
        SCOPED_TRACE(c.sex);
        player_sex = c.sex;
        RideStage fresh;
        fresh.start(SCSeesaw::scene());
        SCSeesaw* seesaw = fresh.layer<SCSeesaw>();
        ASSERT_NE(seesaw, nullptr);
        struct Row {
            int no;
            const char* standing;
            const char* shadow;
            const char* dragged;
            const char* seat;
        };
        const Row rows[] = {
            {kCat, "s83cat1.png", "s80shadow5.png", "s83catpull1.png", "s83sit4.png"},
            {kDog, "s83dog1.png", "s80shadow2.png", "s83dogpull1.png", "s83sit3.png"},
            {kChild, c.standing, c.shadow, c.dragged, c.seat},
            {kCroc, "s83cayman1.png", "s80shadow6.png", "s80caymanpull1.png", "s83sit5.png"},
            {kElephant, "s83elephant1.png", "s80shadow1.png", "s83elephantpull1.png", "s83sit6.png"}};
        for (const Row& r : rows) {
            SCOPED_TRACE(r.no);
            EXPECT_EQ(fresh.pictureOf(seesaw, r.no), r.standing);
            EXPECT_EQ(fresh.pictureOf(seesaw, 100 + r.no), r.shadow);
            EXPECT_EQ(fresh.pictureOf(seesaw, 200 + r.no), r.dragged);
            EXPECT_EQ(seesaw->getChildByTag(r.no)->position(), kStanding[r.no]);
            EXPECT_EQ(seesaw->getChildByTag(100 + r.no)->position(), kStanding[r.no]);
            EXPECT_FALSE(seesaw->getChildByTag(200 + r.no)->isVisible());
            EXPECT_EQ(seesaw->getChildByTag(200 + r.no)->zOrder(), 10);
            // Its seat picture, made the way the seating makes it.
            seesaw->createSitSprite(r.no, false, false);
            EXPECT_EQ(fresh.pictureOf(seesaw, 300 + r.no), r.seat);
        }
        // Calling createSitSprite() directly goes round the limits of the touch path, which is how
        // all five can be seated at once here. Number 6 has no picture, so the count has to stay
        // at 5.
        seesaw->createSitSprite(6, false, false);
        EXPECT_EQ(seesaw->seatedCount(), 5) << "only characters 1 to 5 have seat pictures";
        EXPECT_TRUE(fresh.missing().empty());
    }
    player_sex = 0;
}

// The art fits the scene's fixed points: no standing picture reaches another character's standing
// point, a small seat picture is no wider than the narrowest gap between seats (60), and the board is
// as long as the elephant's seat arithmetic takes it to be.
TEST(SeesawArt, PicturesFitTheStandingPointsTheSeatsAndTheBoard) {
    for (int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        player_sex = sex;
        RideStage stage;
        stage.start(SCSeesaw::scene());
        SCSeesaw* seesaw = stage.layer<SCSeesaw>();
        for (int no = 1; no <= 5; ++no) {
            engine::Rect box = seesaw->getChildByTag(no)->boundingBox();
            // Drags in these tests start at a standing point. If another character's picture
            // reached over that point, the touch could pick up the wrong one.
            for (int other = 1; other <= 5; ++other) {
                if (other != no) {
                    EXPECT_FALSE(box.containsPoint(kStanding[other])) << no << " reaches " << other;
                }
            }
            seesaw->createSitSprite(no, false, false);
            // The elephant may be wider because it has its side to itself. The small ones sit next
            // to each other, 60 apart at the closest, as between x 773 and 833.
            if (no != kElephant) {
                EXPECT_LE(seesaw->getChildByTag(300 + no)->contentSize().width, 60) << no;
            }
        }
        EXPECT_FLOAT_EQ(seesaw->board()->contentSize().width, 775);
        EXPECT_TRUE(stage.missing().empty());
    }
    player_sex = 0;
}

TEST_F(Seesaw, TheCharactersBreatheTheRightEndIsDownAndTheSoundsArePreloaded) {
    // Breathing: frames 1, 2, 3, 2 at the character's delay.
    std::vector<std::string> seen;
    stage.wait(0.3);
    // The samples at 0.3, 0.9, 1.5 and 2.1 s fall in the middle of pictures that change every 0.6
    // s, so a frame of drift cannot move a sample to the next picture.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(stage.pictureOf(ride(), kCat));
        stage.wait(0.6);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"s83cat1.png", "s83cat2.png", "s83cat3.png", "s83cat2.png"}));
    EXPECT_FLOAT_EQ(ride()->board()->rotation(), 9);
    EXPECT_EQ(ride()->board()->position(), Point(484, 379));
    for (int kind = 1; kind <= 8; ++kind) {
        ASSERT_NE(play.bubble(kind), nullptr) << kind;
        EXPECT_FALSE(play.bubble(kind)->isVisible()) << kind;
    }
    EXPECT_EQ(stage.audio().music(), "s83backgroundmousic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
    std::vector<std::string> preloaded;
    for (const auto& e : stage.audio().events())
        if (e.op == "preloadEffect") preloaded.push_back(e.file);
    // Only the last 19 preloads are compared, so earlier ones in the log do no harm, and this
    // check keeps end() - 19 inside the vector.
    ASSERT_GE(preloaded.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(preloaded.end() - 19, preloaded.end()),
              (std::vector<std::string>{
                  "pubimlight.mp3", "pubimweight.mp3", "publetsseesaw.wav", "pubseesaw.wav",
                  "s83catletsgoon.mp3", "s83catweight.mp3", "s83crocletsgoon.mp3", "s83croclight.mp3",
                  "s83crocweight.mp3", "s83dogweight.mp3", "s83doglight.mp3", "s83dogletsgoon.mp3",
                  "s83elewight.mp3", "s83elelight.mp3", "s83catlight.mp3", "s83eleletsgoon.mp3",
                  "basebackaudio.mp3", "s83seesawupdown.wav", "s83sitdown.wav"}));
}

TEST_F(Seesaw, TouchingTheBoardSaysSeesawAndKeepsTouchesOffForTwoSeconds) {
    stage.tap({484, 379});
    EXPECT_EQ(stage.effectsPlayed().back(), "pubseesaw.wav");
    stage.frames(1);
    EXPECT_TRUE(play.bubbleShown(3));
    EXPECT_EQ(play.bubble(3)->position(), Point(656, 462));
    EXPECT_FALSE(ride()->isTouchEnabled());
    // The looks at about 1.45 and 1.55 s place the end of the bubble at 1.5 s. Touches are still
    // off then and are back by 2.05 s, so the lock outlasts the bubble by about half a second.
    stage.wait(1.45);
    EXPECT_TRUE(play.bubbleShown(3));
    stage.wait(0.1);
    EXPECT_FALSE(play.bubbleShown(3));
    EXPECT_FALSE(ride()->isTouchEnabled());
    stage.wait(0.5);
    EXPECT_TRUE(ride()->isTouchEnabled());
    EXPECT_EQ(stage.timesPlayed("pubseesaw.wav"), 1) << "no line beyond the name";

    // The background, and the spot where a seated character stood, claim nothing.
    play.run(sitRight(kDog));
    // Counting effects catches any answer at all, whether a lift, a line or the seesaw's name,
    // without saying which one is feared.
    int before = static_cast<int>(stage.effectsPlayed().size());
    stage.tap({1100, 650});
    stage.tap(kStanding[kDog]);
    stage.frames(1);
    EXPECT_EQ(static_cast<int>(stage.effectsPlayed().size()), before);
    EXPECT_TRUE(ride()->isTouchEnabled());
}

TEST_F(Seesaw, AStandingCharacterIsLiftedAtOnceAndFollowsTheFinger) {
    // A standing character is lifted by the touch alone, before any movement. A seated one needs a
    // move of more than 10 points, because a plain tap on it has to make it speak.
    stage.down(kStanding[kCroc]);
    EXPECT_EQ(stage.effectsPlayed().back(), "s83raiseup.wav");
    Node* dragged = ride()->getChildByTag(204);
    EXPECT_TRUE(dragged->isVisible());
    EXPECT_FALSE(play.standing(kCroc)->isVisible());
    EXPECT_FALSE(ride()->getChildByTag(104)->isVisible());
    stage.move({600, 400});
    EXPECT_EQ(dragged->position(), Point(600, 400));
    stage.move({600, 240});
    stage.up({600, 240});
    EXPECT_FALSE(dragged->isVisible());
    EXPECT_TRUE(play.standing(kCroc)->isVisible()) << "let go at y 250 or lower: back on the ground";
    EXPECT_TRUE(ride()->getChildByTag(104)->isVisible());
    EXPECT_EQ(ride()->seatedCount(), 0);
    EXPECT_EQ(stage.timesPlayed(kSitDown), 0);
    EXPECT_EQ(stage.timesPlayed("s83seesawupdown.wav"), 0);
    EXPECT_TRUE(ride()->isTouchEnabled()) << "nothing to weigh";
}

// Each row seats characters from the start (the right end down) and looks at the last weighing:
// the bubble and the line, the tilt afterwards, when touches come back, and the seesaw's sounds.
struct WeighRow {
    const char* name;
    std::vector<Step> steps;
    int kind;
    const char* line;
    bool rightDownAfter;
    // Seconds from the weighing until touches come back, checked from both sides in the loop
    // below.
    double lock;
    // How many times kSitDown plays during the last step alone. It is 0 in the rows where the
    // board stays as it was.
    int sitDowns;
};

TEST(SeesawWeighing, EachCaseSpeaksTipsOrRidesAndLocksTouchesForItsTime) {
    // Each name starts with the end that is down before the last step. In L3 the crocodile, 4, has
    // tipped the board left, and cat and dog, 3, do not change that; the child makes it 6 against
    // 4 and the right end goes down. The numbers do not decide alone when the elephant sits: in L7
    // the cat leaves, dog and crocodile still make 6 against 5, and yet the elephant's end goes
    // down.
    const WeighRow rows[] = {
        {"L1",
         {sitRight(kElephant), sitLeft(kCat), sitLeft(kDog), sitLeft(kCroc), back(kCat)},
         5,
         "s83catletsgoon.mp3",
         false,
         4,
         4},
        {"L2",
         {sitLeft(kElephant), sitRight(kCat), sitRight(kDog), sitRight(kCroc, false)},
         6,
         "s83crocletsgoon.mp3",
         true,
         5,
         4},
        {"L3",
         {sitLeft(kCroc), sitRight(kCat), sitRight(kDog), sitRight(kChild, false)},
         6,
         "publetsseesaw.wav",
         true,
         1,
         1},
        {"L4",
         {sitLeft(kCat), sitLeft(kDog), sitLeft(kChild), sitRight(kCroc, false)},
         6,
         "s83crocletsgoon.mp3",
         false,
         1.2,
         0},
        {"L5",
         {sitLeft(kChild), sitLeft(kCat), sitRight(kDog), sitRight(kCroc, false)},
         6,
         "s83crocletsgoon.mp3",
         true,
         1,
         1},
        {"L6",
         {sitLeft(kCroc), sitLeft(kChild), sitRight(kCat), sitRight(kDog, false)},
         6,
         "s83dogletsgoon.mp3",
         false,
         1.2,
         0},
        {"L7",
         {sitRight(kElephant), sitLeft(kCat), sitLeft(kDog), sitLeft(kCroc), off(kCat)},
         6,
         "s83eleletsgoon.mp3",
         true,
         2.2,
         1},
        {"L8", {sitLeft(kElephant), sitRight(kCat), off(kCat)}, 5, "s83eleletsgoon.mp3", false, 1.2, 0},
        {"L9, one on each side: the right one turns the bubble",
         {sitLeft(kCat), tapWithoutWaiting(kCat), sitRight(kDog), back(kCat)},
         6,
         "s83catletsgoon.mp3",
         true,
         1,
         1},
        {"L9, one against two: the first left speaks",
         {sitLeft(kCroc), sitLeft(kCat), sitRight(kDog), sitRight(kChild), off(kCroc)},
         5,
         "s83catletsgoon.mp3",
         true,
         1,
         1},
        {"L10", {sitLeft(kCat), sitLeft(kDog, false)}, 5, "s83dogletsgoon.mp3", false, 1.2, 0},
        {"R1",
         {sitLeft(kElephant), sitRight(kCat), sitRight(kDog), sitRight(kCroc), back(kCat)},
         6,
         "s83catletsgoon.mp3",
         true,
         4,
         4},
        {"R2",
         {sitRight(kElephant), sitLeft(kCat), sitLeft(kDog), sitLeft(kCroc, false)},
         5,
         "s83crocletsgoon.mp3",
         false,
         5,
         5},
        {"R3",
         {sitRight(kCroc), sitLeft(kCat), sitLeft(kDog), sitLeft(kChild, false)},
         5,
         "publetsseesaw.wav",
         false,
         1,
         1},
        {"R4",
         {sitRight(kCat), sitRight(kDog), sitRight(kChild), sitLeft(kCroc, false)},
         5,
         "s83crocletsgoon.mp3",
         true,
         1.2,
         0},
        {"R5",
         {sitRight(kCroc), sitRight(kChild), sitLeft(kCat), sitLeft(kDog, false)},
         5,
         "s83dogletsgoon.mp3",
         true,
         1.5,
         0},
        {"R6",
         {sitRight(kCat), sitRight(kDog), sitLeft(kChild), sitLeft(kCroc, false)},
         5,
         "s83crocletsgoon.mp3",
         false,
         1,
         0},
        {"R7", {sitLeft(kElephant, false)}, 5, "s83eleletsgoon.mp3", false, 1, 1},
        {"R7, the elephant's side turns the bubble",
         {sitRight(kCat), tapWithoutWaiting(kCat), sitLeft(kElephant), back(kCat)},
         5,
         "s83catletsgoon.mp3",
         false,
         1,
         1},
        {"R8", {sitRight(kElephant, false)}, 6, "s83eleletsgoon.mp3", true, 1.5, 0},
        {"R9", {sitLeft(kCat, false)}, 5, "s83catletsgoon.mp3", false, 1, 1},
        {"R9, two against one: the first right speaks",
         {sitRight(kCroc), sitRight(kDog), sitLeft(kCat), sitLeft(kChild), off(kCroc)},
         6,
         "s83dogletsgoon.mp3",
         false,
         1,
         1},
        {"R10", {sitRight(kCat, false)}, 6, "s83catletsgoon.mp3", true, 1.2, 0},
        {"R11", {sitRight(kCroc), sitLeft(kCat, false)}, 5, "s83catletsgoon.mp3", true, 1.5, 0},
    };
    for (const WeighRow& row : rows) {
        SCOPED_TRACE(row.name);
        RideStage stage;
        stage.start(SCSeesaw::scene());
        Player play(stage);
        std::vector<Step> steps = row.steps;
        // The last step is split off and made not to settle, since settling would let the lock run
        // out before the loop can measure it. The steps before it run as written, so the board is
        // at rest unless a row taps without waiting.
        Step last = steps.back();
        steps.pop_back();
        last.settle = false;
        play.run(steps);
        int sitDownsBefore = play.played(kSitDown);
        bool rightDownBefore = play.rightDown();
        // The same line may have been spoken while the earlier steps ran, as the cat's is in L1,
        // so only the increase counts.
        int linesBefore = play.played(row.line);

        play.run(last);
        EXPECT_FALSE(play.seesaw()->isTouchEnabled()) << "touches go off at once";
        stage.frames(2);
        EXPECT_TRUE(play.bubbleShown(row.kind));
        EXPECT_EQ(play.played(row.line), linesBefore + 1);
        // Looks 0.1 s before the expected end of the lock and again 0.15 s later. For a lock of
        // 1.2 s these fall at about 1.1 and 1.25 s, plus the two frames already stepped.
        stage.wait(row.lock - 0.1);
        EXPECT_FALSE(play.seesaw()->isTouchEnabled()) << "still locked just before " << row.lock << " s";
        stage.wait(0.15);
        EXPECT_TRUE(play.seesaw()->isTouchEnabled()) << "touches back after " << row.lock << " s";
        // Brings each row to about 5.6 s after its weighing, whatever its lock, which is past the
        // longest ride of five swings of a second each.
        stage.wait(5.5 - row.lock);
        EXPECT_EQ(play.rightDown(), row.rightDownAfter);
        EXPECT_NEAR(std::fabs(play.seesaw()->board()->rotation()), 9, 0.01);
        EXPECT_EQ(play.played(kSitDown) - sitDownsBefore, row.sitDowns);
        EXPECT_FALSE(play.bubbleShown(row.kind)) << "the line lasts 1.2 s";
        // The tables hold the places a movement puts the riders in, and a rider that has only just
        // landed can be elsewhere: on the right, with the left end down, the first lands at (693,
        // 507) while the table says (703, 509). So places are checked only when the board has
        // moved, as told by a sound or, for a silent tip, by the changed tilt.
        if (row.sitDowns > 0 || row.rightDownAfter != rightDownBefore) expectRidersPlaced(play);
        EXPECT_TRUE(stage.missing().empty());
        ridetest::expectSoundsPackaged(stage);
    }
}

TEST_F(Seesaw, TheRideWithTheThreeUpSwingsFiveTimesWithNoSoundBeforeTheFourth) {
    play.run({sitLeft(kElephant), sitRight(kCat), sitRight(kDog)});
    ASSERT_FALSE(play.rightDown());
    int before = play.played(kSitDown);
    play.run(sitRight(kCroc, false));
    std::vector<int> sounds;
    std::vector<bool> tilts;
    stage.frames(2);
    // Each round counts the sounds as a swing starts and reads the tilt a second later, when it
    // has ended. The count stays at 3 in the fourth round because that swing starts in silence.
    // Five swings are an odd number, so the board ends on the opposite tilt, with the right end
    // down.
    for (int swing = 1; swing <= 5; ++swing) {
        sounds.push_back(play.played(kSitDown) - before);
        stage.wait(1.0);
        tilts.push_back(play.rightDown());
        EXPECT_NEAR(std::fabs(ride()->board()->rotation()), 9, 0.5) << "swing " << swing;
    }
    EXPECT_EQ(sounds, (std::vector<int>{1, 2, 3, 3, 4}));
    EXPECT_EQ(tilts, (std::vector<bool>{true, false, true, false, true}));
    stage.wait(0.2);
    expectRidersPlaced(play);
    EXPECT_TRUE(ride()->isTouchEnabled());
}

TEST_F(Seesaw, SeatsFollowTheSideAndTheTilt) {
    // Where each one sits down, looked at as it lands, before any movement: right end down first.
    struct Landing {
        Step step;
        Point at;
        bool mirrored;
    };
    // The crocodile may settle before it is looked at, since sitting on the end that is already
    // down moves nothing. The others are read as they land, and the child has to be, because with
    // it the left side makes 6 against 4 and the board tips. Pictures on the left are mirrored.
    const Landing rightDown[] = {
        {sitRight(kCroc), {703, 441}, false},
        {sitLeft(kCat, false), {265, 509}, true},
        {sitLeft(kDog, false), {195, 524}, true},
        {sitLeft(kChild, false), {135, 539}, true},
    };
    for (const Landing& landing : rightDown) {
        play.run(landing.step);
        Node* seat = play.seat(landing.step.no);
        expectAt(seat, landing.at, "sitting down, right end down");
        EXPECT_EQ(static_cast<engine::Sprite*>(seat)->isFlipX(), landing.mirrored);
        play.settle();
    }
    ASSERT_FALSE(play.rightDown()) << "three on the left tipped it";
    expectRidersPlaced(play);
    // Weights are sums of character numbers: cat, dog and child make 1 + 2 + 3 on the left against
    // the crocodile's 4 on the right.
    EXPECT_EQ(ride()->leftWeight(), 6);
    EXPECT_EQ(ride()->rightWeight(), 4);
    EXPECT_EQ(ride()->leftCount(), 3);
    EXPECT_EQ(ride()->rightCount(), 1);

    RideStage second;
    // The director is shared, so this scene replaces the fixture's, and from here on the board is
    // driven through leftDown and no longer through play.
    second.start(SCSeesaw::scene());
    Player leftDown(second);
    leftDown.run(sitLeft(kCroc));
    ASSERT_FALSE(leftDown.rightDown());
    // With the left end down the landing points lie 10 points nearer the middle than the resting
    // places: 693 and 763 on the right against 703 and 773 in kRightPlaces, and 205 for the second
    // on the left against 195. They are checked before any movement can shift the riders to the
    // table's places.
    const Landing leftDownLandings[] = {
        {sitRight(kCat, false), {693, 507}, false},
        {sitRight(kDog, false), {763, 522}, false},
        {sitLeft(kChild, false), {205, 431}, true},
    };
    for (const Landing& landing : leftDownLandings) {
        leftDown.run(landing.step);
        expectAt(leftDown.seat(landing.step.no), landing.at, "sitting down, left end down");
        leftDown.settle();
    }
    leftDown.run(sitRight(kChild, false));  // a third on the right is the fourth seated: refused
    EXPECT_EQ(leftDown.seat(kChild)->position(), Point(205, 431));
    leftDown.settle();
    expectAt(leftDown.seat(kCroc), {265, 441}, "the first on the left after the tip");
}

TEST(SeesawSeats, TheElephantSitsAtTheEndOfItsSide) {
    struct Case {
        const char* name;
        std::vector<Step> before;
        bool left;
        Point at;
    };
    // Seating the cat on the left and taking it off again is a way to set the tilt: its weight
    // tips the board left, and once the seesaw is empty nothing moves it back. The elephant then
    // meets an empty seesaw with the left end down.
    const Case cases[] = {
        {"right, right end down", {}, false, {769.135f, 416.745f}},
        {"left, right end down", {}, true, {210, 491}},
        {"right, left end down", {sitLeft(kCat), off(kCat)}, false, {763, 502}},
        {"left, left end down", {sitLeft(kCat), off(kCat)}, true, {210, 411}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideStage stage;
        stage.start(SCSeesaw::scene());
        Player play(stage);
        play.run(c.before);
        play.run(c.left ? sitLeft(kElephant, false) : sitRight(kElephant, false));
        Node* elephant = play.seat(kElephant);
        ASSERT_NE(elephant, nullptr);
        EXPECT_NEAR(elephant->position().x, c.at.x, 0.001);
        EXPECT_NEAR(elephant->position().y, c.at.y, 0.001);
        EXPECT_EQ(static_cast<engine::Sprite*>(elephant)->isFlipX(), c.left);
        // The counts cover only the small characters that share a side's three seats. The elephant
        // adds its 5 to the weight and nothing to the count.
        EXPECT_EQ(play.seesaw()->leftCount() + play.seesaw()->rightCount(), 0)
            << "the elephant is not counted";
        EXPECT_EQ(c.left ? play.seesaw()->leftWeight() : play.seesaw()->rightWeight(), 5);
    }
}

TEST(SeesawSeats, LeavingASideClosesTheGap) {
    struct Case {
        const char* name;
        bool left;
        int leaving;
        // Also the order expected of leftSeats() or rightSeats() after the gap has closed.
        std::vector<int> stay;  // in their seats, nearest the middle first
    };
    const Case cases[] = {
        {"the middle one on the right", false, kDog, {kCat, kChild}},
        {"the inner one on the right", false, kCat, {kDog, kChild}},
        {"the middle one on the left", true, kDog, {kCat, kChild}},
        {"the inner one on the left", true, kCat, {kDog, kChild}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideStage stage;
        stage.start(SCSeesaw::scene());
        Player play(stage);
        for (int no : {kCat, kDog, kChild}) play.run(c.left ? sitLeft(no) : sitRight(no));
        // The places are kept by index and not by character. When the dog leaves from between cat
        // and child, the child was third and must now be where the dog was, while the cat keeps
        // the first place.
        std::vector<Point> seatsBefore;
        for (const auto& seat : c.left ? play.seesaw()->leftSeats() : play.seesaw()->rightSeats())
            seatsBefore.push_back(seat->position());
        play.run(off(c.leaving));
        EXPECT_EQ(play.seat(c.leaving), nullptr);
        EXPECT_TRUE(play.standing(c.leaving)->isVisible());
        EXPECT_TRUE(play.seesaw()->getChildByTag(100 + c.leaving)->isVisible());
        const auto& seats = c.left ? play.seesaw()->leftSeats() : play.seesaw()->rightSeats();
        ASSERT_EQ(seats.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(seats[i]->tag(), 300 + c.stay[i]);
            expectAt(seats[i].get(), seatsBefore[i], "seat " + std::to_string(i + 1));
        }
        // All three together weigh 1 + 2 + 3 = 6, so taking away the number of the one that left
        // gives what must remain.
        EXPECT_EQ(c.left ? play.seesaw()->leftWeight() : play.seesaw()->rightWeight(), 6 - c.leaving);
        EXPECT_EQ(c.left ? play.seesaw()->leftCount() : play.seesaw()->rightCount(), 2);
    }
}

TEST_F(Seesaw, ALiftedCharacterDroppedHighGoesBackToItsOwnSeatAndIsWeighedAgain) {
    play.run({sitRight(kCat), sitRight(kDog)});
    Point home = play.seat(kDog)->position();
    int lines = play.played("s83dogletsgoon.mp3");
    int raises = play.played("s83raiseup.wav");

    Point at = play.seatPoint(kDog);
    stage.down(at);
    // The step (5, 5) is about 7 points long, under the 10 that start a lift. The next move is far
    // longer but ends away from the seat, so it lifts nothing either: distance and place must both
    // be right.
    stage.move(at + Point(5, 5));
    EXPECT_TRUE(play.seat(kDog)->isVisible()) << "a move of 10 points or less lifts nothing";
    stage.move({300, 500});  // over the other side, off every seat
    EXPECT_TRUE(play.seat(kDog)->isVisible()) << "the finger must be over the seat to lift it";
    stage.up({300, 500});
    play.settle();

    stage.down(at);
    // Twelve points straight up are enough to lift and still leave the finger over the seat, so
    // this move meets both conditions.
    stage.move(at + Point(0, 12));
    EXPECT_FALSE(play.seat(kDog)->isVisible());
    EXPECT_EQ(play.played("s83raiseup.wav"), raises + 1);
    stage.move({300, 500});
    EXPECT_EQ(ride()->getChildByTag(202)->position(), Point(300, 500));
    // Released high on the left side, the dog still returns to the right. A seated character
    // cannot change sides in one drag, so both sides' weights and counts stay as they were.
    stage.up({300, 500});
    EXPECT_TRUE(play.seat(kDog)->isVisible());
    EXPECT_EQ(play.seat(kDog)->position(), home);
    EXPECT_EQ(ride()->rightWeight(), 3);
    EXPECT_EQ(ride()->rightCount(), 2);
    EXPECT_EQ(ride()->leftWeight(), 0);
    EXPECT_EQ(ride()->leftCount(), 0);
    stage.frames(2);
    EXPECT_EQ(play.played("s83dogletsgoon.mp3"), lines + 1) << "weighed again: the dog says the go-on line";
    EXPECT_TRUE(play.bubbleShown(6));
}

TEST(SeesawRefusals, ACharacterWithNoRoomGoesBackToTheGround) {
    struct Case {
        const char* name;
        std::vector<Step> before;
        Step refused;
    };
    // The rows cover the limits on a side: at most three small ones, or the elephant alone. The
    // first row runs into two of them at once, since the elephant holds the left and the three on
    // the right have filled that side.
    const Case cases[] = {
        {"a fifth character",
         {sitLeft(kElephant), sitRight(kCat), sitRight(kDog), sitRight(kCroc)},
         sitLeft(kChild)},
        {"a fourth small one on a side", {sitRight(kCat), sitRight(kDog), sitRight(kChild)}, sitRight(kCroc)},
        {"the elephant beside a small one", {sitRight(kCat)}, sitRight(kElephant)},
        {"a small one beside the elephant", {sitLeft(kElephant)}, sitLeft(kCat)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideStage stage;
        stage.start(SCSeesaw::scene());
        Player play(stage);
        play.run(c.before);
        int seated = play.seesaw()->seatedCount();
        int weights = play.seesaw()->leftWeight() + play.seesaw()->rightWeight();
        int sits = play.played("s83seesawupdown.wav");
        float rotation = play.seesaw()->board()->rotation();
        // There is nothing to settle after a refusal, and the touches have to be seen still on
        // right after the drop.
        Step refused = c.refused;
        refused.settle = false;
        play.run(refused);
        EXPECT_EQ(play.seat(refused.no), nullptr);
        EXPECT_TRUE(play.standing(refused.no)->isVisible());
        EXPECT_TRUE(play.seesaw()->getChildByTag(100 + refused.no)->isVisible());
        EXPECT_FALSE(play.seesaw()->getChildByTag(200 + refused.no)->isVisible());
        EXPECT_EQ(play.seesaw()->seatedCount(), seated);
        EXPECT_EQ(play.seesaw()->leftWeight() + play.seesaw()->rightWeight(), weights);
        EXPECT_EQ(play.played("s83seesawupdown.wav"), sits);
        EXPECT_TRUE(play.seesaw()->isTouchEnabled()) << "nothing to weigh";
        // Leaves time for a tip to show, since one takes about a second; the rotation must be
        // exactly what it was before the drag.
        stage.wait(1.5);
        EXPECT_FLOAT_EQ(play.seesaw()->board()->rotation(), rotation);
    }
    // The elephant may sit where a small one sat, once that side is empty when its drag begins.
    RideStage stage;
    stage.start(SCSeesaw::scene());
    Player play(stage);
    play.run({sitLeft(kCat), off(kCat), sitRight(kDog), sitLeft(kElephant)});
    EXPECT_NE(play.seat(kElephant), nullptr);
}

TEST(SeesawRefusals, TheElephantsSideTakesSmallOnesAgainOnceItHasLeft) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        RideStage stage;
        stage.start(SCSeesaw::scene());
        Player play(stage);
        // One brace list serves both sides. Taking the elephant off must also free the side, or
        // the cat that follows would be refused like any small one beside the elephant.
        play.run({left ? sitLeft(kElephant) : sitRight(kElephant), off(kElephant)});
        ASSERT_EQ(play.seat(kElephant), nullptr);
        EXPECT_EQ(play.seesaw()->leftWeight() + play.seesaw()->rightWeight(), 0);
        play.run(left ? sitLeft(kCat) : sitRight(kCat));
        EXPECT_NE(play.seat(kCat), nullptr);
    }
}

// Tapping a seated character: who says what, and which way the bubble points.
TEST(SeesawLines, ATappedCharacterSaysItIsLightOrHeavyOrLetsGoOn) {
    struct Case {
        const char* name;
        std::vector<Step> seating;
        int tapped;
        int kind;
        const char* line;
    };
    // When both sides are occupied, a character on the lower side says it is heavy and one on the
    // upper side that it is light. When only one side is occupied it says the go-on line instead.
    // Bubbles 1, 5 and 7 belong to speakers on the left, and 2, 6 and 8 to those on the right.
    const Case cases[] = {
        {"alone", {sitRight(kCat)}, kCat, 6, "s83catletsgoon.mp3"},
        {"alone, left", {sitLeft(kDog)}, kDog, 5, "s83dogletsgoon.mp3"},
        {"right end down, the lower side", {sitRight(kCroc), sitLeft(kCat)}, kCroc, 8, "s83crocweight.mp3"},
        {"right end down, the upper side", {sitRight(kCroc), sitLeft(kCat)}, kCat, 1, "s83catlight.mp3"},
        {"left end down, the lower side", {sitLeft(kCroc), sitRight(kDog)}, kCroc, 7, "s83crocweight.mp3"},
        {"left end down, the upper side", {sitLeft(kCroc), sitRight(kDog)}, kDog, 2, "s83doglight.mp3"},
        {"right end down, all on the right",
         {sitRight(kCat), sitRight(kChild)},
         kChild,
         6,
         "publetsseesaw.wav"},
        {"left end down, all on the left", {sitLeft(kCat), sitLeft(kChild)}, kChild, 5, "publetsseesaw.wav"},
        {"the elephant, lower side", {sitRight(kElephant), sitLeft(kCat)}, kElephant, 8, "s83elewight.mp3"},
        {"the elephant's group is never alone",
         {sitLeft(kElephant), sitRight(kDog)},
         kDog,
         2,
         "s83doglight.mp3"},
    };
    // Indexed by bubble kind; 0, 3 and 4 are blank because no case here expects them. Bubbles for
    // the left side stand to the right of the speaker and those for the right side to its left. A
    // cat alone on the right sits at (703, 441), so its bubble 6 stands at (445, 563).
    constexpr Point kOffsets[] = {{},         {172, 83},   {-172, 83}, {},        {},
                                  {263, 122}, {-258, 122}, {191, 83},  {-191, 83}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideStage stage;
        stage.start(SCSeesaw::scene());
        Player play(stage);
        play.run(c.seating);
        float rotation = play.seesaw()->board()->rotation();
        int lines = play.played(c.line);
        play.run(tapWithoutWaiting(c.tapped));
        stage.frames(1);
        EXPECT_EQ(play.played(c.line), lines + 1);
        ASSERT_TRUE(play.bubbleShown(c.kind));
        EXPECT_EQ(play.bubble(c.kind)->position(), play.seat(c.tapped)->position() + kOffsets[c.kind]);
        EXPECT_TRUE(play.seesaw()->isLineSpeaking());
        EXPECT_TRUE(play.seesaw()->isTouchEnabled()) << "a line does not lock touches";
        // The bubble goes first and the line runs on: at 0.85 s the picture is hidden while
        // isLineSpeaking() still holds, and by about 1.25 s both are over. Code that needs the
        // line to have ended must ask the flag and not look at the bubble.
        stage.wait(0.85);
        EXPECT_FALSE(play.bubbleShown(c.kind));
        EXPECT_TRUE(play.seesaw()->isLineSpeaking());
        stage.wait(0.4);
        EXPECT_FALSE(play.seesaw()->isLineSpeaking());
        EXPECT_FLOAT_EQ(play.seesaw()->board()->rotation(), rotation) << "a tap weighs nothing";
    }
}

TEST_F(Seesaw, TappedLinesDivideTheSeesawAtX512AndExactly512KeepsTheLastKind) {
    play.run({sitRight(kCroc), sitLeft(kCat)});
    ASSERT_TRUE(play.rightDown());
    // Between the board's x and 512 a character still says it is light.
    play.seat(kCroc)->setPosition(500, 441);
    play.run(tapWithoutWaiting(kCroc));
    stage.frames(1);
    EXPECT_TRUE(play.bubbleShown(1));
    EXPECT_EQ(stage.effectsPlayed().back(), "s83croclight.mp3");
    stage.wait(1.3);
    // The order of the three positions matters. The tap at 500 has just chosen bubble 1, so seeing
    // 1 again at 512 shows that the earlier choice was kept; after the tap at 513 the same look
    // would find 8.
    play.seat(kCroc)->setPosition(512, 441);
    play.run(tapWithoutWaiting(kCroc));
    stage.frames(1);
    EXPECT_TRUE(play.bubbleShown(1)) << "at exactly 512 the kind chosen last";
    stage.wait(1.3);
    play.seat(kCroc)->setPosition(513, 441);
    play.run(tapWithoutWaiting(kCroc));
    stage.frames(1);
    EXPECT_TRUE(play.bubbleShown(8));
}

TEST_F(Seesaw, ASeatMadeDuringATappedLineIsNotWeighedButALaterChangeIs) {
    play.run(sitRight(kCat));
    play.run(tapWithoutWaiting(kCat));
    int sitDowns = play.played(kSitDown);
    play.run(sitLeft(kCroc, false));
    EXPECT_NE(play.seat(kCroc), nullptr) << "seated";
    stage.wait(1.5);
    EXPECT_TRUE(play.rightDown()) << "not weighed: 4 against 1 and still the right end down";
    EXPECT_EQ(play.played(kSitDown), sitDowns);
    // Lifting the crocodile and dropping it back is a change like any other, so the weighing that
    // was left out before now happens and 4 against 1 tips the board left.
    play.run(back(kCroc));
    EXPECT_FALSE(play.rightDown()) << "the next change is weighed";
}

// A finger that goes down on a seated character and flicks away, ending over no seat, starts no line;
// it must not leave the seesaw thinking one is playing, or nothing would ever be weighed again.
TEST_F(Seesaw, AFlickOffASeatedCharacterLeavesTheWeighingWorking) {
    play.run(sitRight(kCat));
    Point at = play.seatPoint(kCat);
    int lines = play.played("s83catlight.mp3") + play.played("s83catletsgoon.mp3");
    stage.down(at);
    // One jump straight off the seat, so the finger is never both far enough from its start and
    // still over the seat, and no lift begins.
    stage.move({at.x, 720});
    stage.up({at.x, 720});
    stage.frames(1);
    EXPECT_FALSE(ride()->isLineSpeaking());
    EXPECT_EQ(play.played("s83catlight.mp3") + play.played("s83catletsgoon.mp3"), lines) << "no line";
    EXPECT_NE(play.seat(kCat), nullptr);

    int sitDowns = play.played(kSitDown);
    play.run(sitLeft(kDog));
    EXPECT_FALSE(play.rightDown()) << "the dog on the left outweighs the cat";
    EXPECT_EQ(play.played(kSitDown), sitDowns + 1);
    EXPECT_EQ(play.played("s83dogletsgoon.mp3"), 1);
}

// A second finger while one drags a character changes nothing: neither another character nor the board
// answers it, and the first finger's character still lands.
TEST_F(Seesaw, ASecondFingerIsIgnoredWhileTheFirstDrags) {
    stage.down(kStanding[kCat], 1);
    stage.move({700, 420}, 1);
    // Counted after the cat has been lifted, so its own sound is included and any further effect
    // would have to come from the second finger.
    int effects = static_cast<int>(stage.effectsPlayed().size());
    stage.down(kStanding[kDog], 2);
    stage.move({300, 450}, 2);
    stage.up({300, 450}, 2);
    stage.down({484, 379}, 2);
    stage.up({484, 379}, 2);
    stage.frames(2);
    EXPECT_EQ(static_cast<int>(stage.effectsPlayed().size()), effects) << "no lift, no seesaw's name";
    EXPECT_TRUE(play.standing(kDog)->isVisible());
    EXPECT_FALSE(ride()->getChildByTag(202)->isVisible());
    EXPECT_TRUE(ride()->isTouchEnabled());
    // The first finger goes on where it left off and drops the cat on the right side, so the
    // second finger's touches have not ended or moved its drag.
    stage.move({760, 470}, 1);
    stage.up({760, 470}, 1);
    ASSERT_NE(play.seat(kCat), nullptr);
    EXPECT_FALSE(ride()->getChildByTag(201)->isVisible());
    play.settle();
    play.run(sitLeft(kDog));
    EXPECT_NE(play.seat(kDog), nullptr) << "the next finger is followed again";
}

TEST_F(Seesaw, WhenTheLastCharacterLeavesNothingMovesAndTouchesComeBackAtOnce) {
    play.run(sitRight(kCat));
    play.run({off(kCat)});
    EXPECT_EQ(ride()->seatedCount(), 0);
    EXPECT_TRUE(ride()->isTouchEnabled());
    // The right end was down before the cat left. An empty seesaw keeps its tilt and does not
    // swing to a neutral one.
    EXPECT_TRUE(play.rightDown());
    EXPECT_EQ(ride()->rightWeight(), 0);
    EXPECT_EQ(ride()->rightCount(), 0);
}

// Long random play keeps the books straight: every character is either on the ground or on a seat, the
// side weights and counts are those of the seat pictures on each side, the elephant has its side to
// itself, and the seesaw rests at one of its two tilts.
TEST(SeesawPlay, RandomPlayKeepsTheSeatsWeightsAndCountsTrue) {
    RideStage stage;
    stage.start(SCSeesaw::scene());
    Player play(stage);
    // The fixed seed makes the run repeatable: mt19937 gives the same sequence everywhere, and the
    // plain remainder in below() avoids the library distributions, whose results may differ
    // between implementations.
    std::mt19937 random(7);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
        int no = below(5) + 1;
        bool seated = play.seat(no) != nullptr;
        // Half of the draws try to seat someone, a quarter move a seated one, and the rest tap a
        // rider or the board. Seating may be refused, which is fine, because the checks below
        // count what is on the seats and not what was tried.
        switch (below(4)) {
            case 0:
            case 1:
                if (!seated) play.run(below(2) ? sitLeft(no) : sitRight(no));
                break;
            case 2:
                if (seated) play.run(below(2) ? off(no) : back(no));
                break;
            default:
                if (seated)
                    play.run(tapWithoutWaiting(no));
                else
                    stage.tap({484, 379});
                play.settle();
                break;
        }
        SCOPED_TRACE(step);
        SCSeesaw* seesaw = play.seesaw();
        int weights[2] = {0, 0}, counts[2] = {0, 0};
        bool elephantSide[2] = {false, false};
        for (int who = 1; who <= 5; ++who) {
            Node* seat = play.seat(who);
            // The two flags must differ: a character with a seat picture is hidden on the ground,
            // and one without it stands there visibly. Both or neither would mean a copied or a
            // lost character.
            EXPECT_NE(seat != nullptr, play.standing(who)->isVisible()) << "character " << who;
            EXPECT_FALSE(seesaw->getChildByTag(200 + who)->isVisible());
            if (!seat) continue;
            // The expected books are built again from the pictures alone, so the scene's running
            // totals are compared with something that does not depend on them.
            int side = seat->position().x < 484 ? 0 : 1;
            weights[side] += who;
            if (who == kElephant)
                elephantSide[side] = true;
            else
                ++counts[side];
        }
        ASSERT_EQ(seesaw->leftWeight(), weights[0]);
        ASSERT_EQ(seesaw->rightWeight(), weights[1]);
        ASSERT_EQ(seesaw->leftCount(), counts[0]);
        ASSERT_EQ(seesaw->rightCount(), counts[1]);
        ASSERT_EQ(static_cast<int>(seesaw->leftSeats().size()), counts[0]);
        ASSERT_EQ(static_cast<int>(seesaw->rightSeats().size()), counts[1]);
        for (int side = 0; side < 2; ++side) EXPECT_FALSE(elephantSide[side] && counts[side] > 0);
        // Four is the most that the side limits allow. Five would have to include the elephant,
        // which needs a side to itself, and the four small ones would not fit into the three seats
        // of the other.
        EXPECT_LE(seesaw->seatedCount(), 4);
        EXPECT_NEAR(std::fabs(seesaw->board()->rotation()), 9, 0.01);
    }
    EXPECT_TRUE(stage.missing().empty());
}

TEST(SeesawBack, TheBackButtonAndTheBackKeyGoToTheParkMapThroughTheLoader) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        RideStage stage;
        stage.start(SCSeesaw::scene());
        stage.frames(1);
        if (key)
            stage.back();
        else
            stage.tap({64, 719});
        // One frame is enough to reach the loader but not the park map, so the loader's target can
        // be read here; the map is looked for after a further 1.5 s.
        stage.frames(1);
        ASSERT_NE(stage.layer<SKLoading>(), nullptr);
        EXPECT_EQ(stage.layer<SKLoading>()->sceneValue(), SCENE_MAIN);
        EXPECT_EQ(stage.timesPlayed("basebackaudio.mp3"), 1);
        const auto& events = stage.audio().events();
        // Takes the first stopMusic in the log, and the check on end() below has to come before
        // the iterator is used.
        auto stop = std::find_if(events.begin(), events.end(),
                                 [](const engine::AudioEvent& e) { return e.op == "stopMusic"; });
        ASSERT_NE(stop, events.end());
        EXPECT_TRUE(stop->releaseData);
        stage.wait(1.5);
        EXPECT_EQ(stage.runningLayerClass(), "MainSence");
        EXPECT_TRUE(stage.missing().empty());
    }
}

}  // namespace

/*
 * Checks the scene in which the player chooses the girl or the boy. A touch on a figure writes the
 * global player_sex and leads through the loader to the ticket booth, which draws its walker from
 * that value. As the global outlives a scene, the tests set it before they start and put it back
 * to 0 afterwards.
 */
#include "rides/SKTakePhoto.h"

#include <gtest/gtest.h>

#include "engine/scene/sprite_batch_node.h"
#include "home/VTMainScene.h"
#include "ride_stage.h"
#include "rides/SCBuyTicket.h"
#include "shell/SKLoading.h"

using engine::Node;
using engine::Point;

using ridetest::RideStage;

namespace {

// The batch node of the "TakePhoto" sheet: the figures' parent.
Node* sheetOf(GameStage& stage) {
    // Takes the first batch node among the layer's children and gives null if there is none;
    // callers use the result without a check.
    for (auto& child : stage.runningLayer()->children())
        if (dynamic_cast<engine::SpriteBatchNode*>(child.get())) return child.get();
    return nullptr;
}

// Starts each test in a fresh choice scene with the girl (0) as the current choice.
class TakePhoto : public ::testing::Test {
protected:
    void SetUp() override {
        player_sex = 0;
        stage.start(SKTakePhoto::scene());
        stage.frames(1);
        // A fatal failure in SetUp keeps the test body from running without a scene.
        ASSERT_NE(choice(), nullptr);
    }
    void TearDown() override {
        // Runs after each test of this fixture, so a picture missing anywhere along the way fails
        // that test.
        EXPECT_TRUE(stage.missing().empty());
        player_sex = 0;
    }
    SKTakePhoto* choice() { return stage.layer<SKTakePhoto>(); }
    Node* figure(int tag) { return sheetOf(stage)->getChildByTag(tag); }
    Point girl() { return GameStage::centreOf(figure(1)); }
    Point boy() { return GameStage::centreOf(figure(2)); }

    RideStage stage;
};

TEST_F(TakePhoto, TheGirlAndTheBoyStandApartAndWaveThroughTheirSixFrames) {
    struct Case {
        int tag;
        Point position;
        const char* stem;
    };
    for (const Case& c : {Case{1, {241, 385}, "s81gril"}, Case{2, {715, 388}, "s81boy"}}) {
        SCOPED_TRACE(c.stem);
        Node* node = figure(c.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->position(), c.position);
        EXPECT_FLOAT_EQ(node->scaleX(), 0.85f);
        EXPECT_FLOAT_EQ(node->scaleY(), 0.85f);
    }
    // Overlapping boxes would let one touch fall on both figures.
    EXPECT_LT(figure(1)->boundingBox().maxX(), figure(2)->boundingBox().minX())
        << "a touch chooses one child only";

    // One sample a frame over two cycles: frames 1..6 in order, then again from 1.
    std::vector<std::string> seen;
    // 130 frames are a little over two seconds, and the sequence keeps only changes of picture.
    for (int i = 0; i < 130; ++i) {
        std::string frame = stage.pictureOf(sheetOf(stage), 1);
        if (seen.empty() || seen.back() != frame) seen.push_back(frame);
        stage.frames(1);
    }
    // Guards the indexing below: twelve entries are two rounds of six, and i = 6 expects picture 1
    // again.
    ASSERT_GE(seen.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(seen[i], "s81gril" + std::to_string(i % 6 + 1) + ".png");
}

TEST(TakePhotoChoice, TouchingAChildChoosesItAndTheTicketBoothShowsThatChild) {
    struct Case {
        int tag;
        int sex;
        std::string walkStem;
    };
    for (const Case& c : {Case{1, 0, "s82gril"}, Case{2, 1, "s82boy"}}) {
        SCOPED_TRACE(c.sex);
        // Starts from the opposite value, so the expected one can only come from the touch.
        player_sex = 1 - c.sex;
        // Each case ends in the ticket booth and therefore needs a stage of its own.
        RideStage fresh;
        fresh.start(SKTakePhoto::scene());
        fresh.frames(1);
        fresh.tap(GameStage::centreOf(sheetOf(fresh)->getChildByTag(c.tag)));
        EXPECT_EQ(player_sex, c.sex);
        ASSERT_NE(fresh.layer<SKLoading>(), nullptr);
        EXPECT_EQ(fresh.layer<SKLoading>()->sceneValue(), SCENE_BUYTICKET);
        fresh.wait(1.0);
        ASSERT_NE(fresh.layer<SCBuyTicket>(), nullptr);
        std::string walker = fresh.pictureOf(fresh.runningLayer(), 10);
        // rfind with position 0 matches at the start only, which makes this a prefix test; the
        // frame number that follows may vary.
        EXPECT_EQ(walker.rfind(c.walkStem, 0), 0u) << walker;
        EXPECT_TRUE(fresh.missing().empty());
    }
    player_sex = 0;
}

TEST_F(TakePhoto, ATouchOutsideBothChildrenChangesNothing) {
    // With 1 set, a wrong choice of the girl would show in the value. A wrong choice of the boy
    // would not, so the scene and its touch state are checked as well.
    player_sex = 1;
    for (Point p : {Point(640, 700), Point(1100, 300), Point(480, 120)}) stage.tap(p);
    stage.frames(2);
    EXPECT_EQ(player_sex, 1);
    EXPECT_NE(choice(), nullptr);
    EXPECT_TRUE(choice()->isTouchEnabled());
}

TEST_F(TakePhoto, AfterAChoiceFurtherTouchesDoNothing) {
    stage.down(boy(), 1);
    EXPECT_EQ(player_sex, 1);
    EXPECT_FALSE(choice()->isTouchEnabled());
    // A second finger, given its own id, lands on the other child before any frame is stepped, so
    // the choice has to be locked within the touch itself.
    stage.down(girl(), 2);  // the same frame: the scene is still on screen
    EXPECT_EQ(player_sex, 1);
    stage.frames(1);
    EXPECT_EQ(stage.runningLayerClass(), "SKLoading");
}

TEST(TakePhotoChoice, TheBackButtonAndTheBackKeyGoHomeAndKeepTheChoice) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        // Not the default, so that a reset to 0 on the way home would be noticed.
        player_sex = 1;
        RideStage fresh;
        fresh.start(SKTakePhoto::scene());
        fresh.frames(1);
        if (key)
            fresh.back();
        else
            fresh.tap({64, 719});
        fresh.frames(1);
        EXPECT_EQ(fresh.runningLayerClass(), "VTMainScene");
        EXPECT_EQ(player_sex, 1);
        EXPECT_TRUE(fresh.missing().empty());
    }
    player_sex = 0;
}

TEST_F(TakePhoto, TheChoicePlaysNoSound) {
    stage.tap(girl());
    stage.frames(1);
    // Covers the touch and the change to the loader, one frame later.
    EXPECT_TRUE(stage.effectsPlayed().empty());
    EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Stopped);
}

}  // namespace

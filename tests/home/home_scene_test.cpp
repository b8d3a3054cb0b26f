/*
 * Plays the home screen and the goal page it leads to on a simulated stage. A fixture builds the
 * scene, the tests send touches and advance frames, and then read back sprite frames, positions,
 * sounds, log lines and the class of the running layer. Touches on the home screen come after a
 * 0.6 s wait, because the panel first has to spring into place. Nodes are found by tag, and raw
 * layer pointers hold only until the scene changes.
 */
#include "home/VTMainScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "shell/SKLoading.h"
#include "support/game_stage.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

constexpr Point kBigButton{626, 336};
constexpr Point kSign{1211, 694};
// The toggle's centre in panel points; the panel is at (0, 0) when up and (0, -142) when down.
constexpr Point kToggle{75, 205};

class HomeScene : public ::testing::Test {
protected:
    void SetUp() override {
        stage.startHome();
        // The layer lives in the running scene, so this pointer goes stale when another scene
        // takes over. A failed check here keeps the test body from running.
        home = stage.layer<VTMainScene>();
        ASSERT_NE(home, nullptr);
    }
    // Lets the panel finish springing up.
    void settle() { stage.wait(0.6); }
    // The cast is unchecked: the tag has to name a child of the panel that really is a sprite.
    Sprite* panelSprite(int tag) { return static_cast<Sprite*>(home->panel()->getChildByTag(tag)); }
    std::string frameOf(int tag) { return panelSprite(tag)->sourceName(); }
    // Follows the panel as it slides: kToggle (75, 205) stays (75, 205) with the panel up and
    // becomes (75, 63) with it down.
    Point panelPoint(Point p) { return home->panel()->convertToWorldSpace(p); }
    SKLoading* loader() { return stage.layer<SKLoading>(); }

    GameStage stage;
    VTMainScene* home = nullptr;
};

TEST_F(HomeScene, ThePanelSpringsUpPastItsPlaceAndSettlesThere) {
    EXPECT_EQ(home->panel()->position(), Point(0, -142));
    float highest = -142;
    for (int i = 0; i < 40; ++i) {
        // One frame at a time, since the overshoot is over before the panel rests and a single
        // look at the end would miss it. The 40 frames last about 0.67 s at 60 a second.
        stage.frames(1);
        highest = std::max(highest, home->panel()->position().y);
    }
    EXPECT_GT(highest, 0) << "the elastic easing overshoots";
    EXPECT_EQ(home->panel()->position(), Point(0, 0));
    EXPECT_TRUE(panelSprite(98)->isVisible());
    EXPECT_FALSE(panelSprite(99)->isVisible());
    EXPECT_EQ(stage.effectsPlayed().front(), "unittitle.wav");
}

// Each button goes to the loader with its scene value; while this build lacks that scene the
// button logs so and the home scene stays.
TEST(HomeButtons, EachActivityButtonReachesTheLoaderWithItsSceneValue) {
    struct Case {
        int tag;
        SCENE_VALUE value;
    };
    const Case cases[] = {{103, SCENE_TAKEPHOTO},
                          {104, SCENE_FLASHCARD},
                          {105, SCENE_FOLLOWREAD_MENU},
                          {106, SCENE_TEST},
                          {107, SCENE_PRACTICE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A stage for each case, because a tap may hand the screen to the loader and leave no home
        // scene for the next button.
        GameStage fresh;
        fresh.startHome();
        fresh.wait(0.6);
        auto* layer = fresh.layer<VTMainScene>();
        Point centre = GameStage::centreOf(layer->panel()->getChildByTag(c.tag));
        fresh.tap(centre);
        fresh.frames(3);
        EXPECT_TRUE(fresh.logged("clicked tag:" + std::to_string(c.tag) + " ,"));
        // The click; the scene the loader builds may play its own sound after it.
        std::vector<std::string> played = fresh.effectsPlayed();
        EXPECT_NE(std::find(played.begin(), played.end(), "pubBtnClickAudio.mp3"), played.end());
        std::string unavailable =
            "SKLoading: scene " + std::to_string(c.value) + " is not available in this build";
        if (SKLoading::canBuild(c.value)) {
            ASSERT_NE(fresh.layer<SKLoading>(), nullptr);
            EXPECT_EQ(fresh.layer<SKLoading>()->sceneValue(), c.value);
            EXPECT_FALSE(fresh.logged(unavailable));
            continue;
        }
        EXPECT_TRUE(fresh.logged(unavailable));
        // A second leaves time for a late scene change to show up. The one change counted is the
        // start of the home scene itself.
        fresh.wait(1);
        EXPECT_EQ(fresh.sceneChanges().size(), 1u) << "the home scene stays";
        EXPECT_EQ(fresh.runningLayerClass(), "VTMainScene");
    }
}

TEST_F(HomeScene, TheBigButtonAlsoStartsTheParkAdventure) {
    settle();
    stage.tap(kBigButton);
    stage.frames(3);
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->sceneValue(), SCENE_TAKEPHOTO);
    EXPECT_TRUE(stage.logged("mainBtn touch"));
    EXPECT_TRUE(stage.logged("clicked tag:103 ,"));
}

TEST_F(HomeScene, APressedButtonShowsItsPressedFramesAndSpringsBackWhenReleasedOutside) {
    settle();
    Point button = GameStage::centreOf(panelSprite(104));
    stage.down(button);
    stage.frames(1);
    // A caption's tag is its button's minus 100, and both use the picture number button tag minus
    // 103: 104 and 4 show picture 1, 106 and 6 picture 3.
    EXPECT_EQ(frameOf(104), "btn1end.png");
    EXPECT_EQ(frameOf(4), "bword1.png");
    // The finger leaves the button before it lifts, which cancels the click; the half second
    // covers the spring back.
    stage.move({640, 700});
    stage.up({640, 700});
    stage.wait(0.5);
    EXPECT_EQ(frameOf(104), "btn1begin.png");
    EXPECT_EQ(frameOf(4), "aword1.png");
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
}

TEST_F(HomeScene, ACaptionActivatesItsButtonWhichScales) {
    settle();
    engine::RefPtr<Sprite> caption = panelSprite(6), button = panelSprite(106);  // outlive the scene
    stage.down(GameStage::centreOf(caption.get()));
    stage.frames(1);
    EXPECT_EQ(frameOf(6), "bword3.png");
    EXPECT_EQ(frameOf(106), "btn3end.png");
    stage.up(GameStage::centreOf(caption.get()));
    stage.frames(2);
    EXPECT_FLOAT_EQ(button->scale(), 1.1f) << "the button, not the caption, scales";
    EXPECT_FLOAT_EQ(caption->scale(), 1.0f);
    EXPECT_TRUE(stage.logged("clicked tag:106 ,"));
}

TEST_F(HomeScene, TheToggleSlidesThePanelAndIsDeafWhileItMoves) {
    settle();
    size_t clicks = stage.effectsPlayed().size();
    stage.down(panelPoint(kToggle));
    EXPECT_EQ(frameOf(98), "hiddenEnd.png");
    stage.frames(1);
    stage.up(panelPoint(kToggle));
    EXPECT_EQ(frameOf(98), "hiddenBegin.png");
    EXPECT_EQ(stage.effectsPlayed().size(), clicks + 1);
    EXPECT_EQ(stage.effectsPlayed().back(), "pubclick.mp3");

    stage.wait(0.2);
    // panelPoint() is worked out again in mid-slide, so the tap does land on the toggle and the
    // unchanged count shows that touches are off.
    stage.tap(panelPoint(kToggle));  // mid-slide: touches are off
    EXPECT_EQ(stage.effectsPlayed().size(), clicks + 1);
    EXPECT_TRUE(panelSprite(98)->isVisible()) << "the toggles swap only after 0.3 s";

    stage.wait(0.4);
    EXPECT_EQ(home->panel()->position(), Point(0, -142));
    EXPECT_FALSE(panelSprite(98)->isVisible());
    EXPECT_TRUE(panelSprite(99)->isVisible());

    stage.tap(panelPoint(kToggle));  // the show toggle, now 142 points lower on screen
    stage.wait(0.6);
    EXPECT_EQ(home->panel()->position(), Point(0, 0));
    EXPECT_TRUE(panelSprite(98)->isVisible());
    EXPECT_FALSE(panelSprite(99)->isVisible());
}

TEST_F(HomeScene, TheParentsSignActsOnTouchDown) {
    settle();
    stage.down(kSign);
    EXPECT_EQ(stage.effectsPlayed().back(), "pubclick.mp3");
    stage.frames(1);
    EXPECT_EQ(stage.runningLayerClass(), "GoalSence") << "before the finger lifts";
    stage.up(kSign);
}

TEST_F(HomeScene, LeavingStopsTheMusicAndTheNextHomeLoadsItsSheetAgain) {
    settle();
    stage.tap(kSign);
    stage.frames(1);
    ASSERT_EQ(stage.runningLayerClass(), "GoalSence");
    EXPECT_EQ(stage.audio().events().back().op, "stopMusic");
    stage.back();
    stage.frames(1);
    ASSERT_EQ(stage.runningLayerClass(), "VTMainScene");
    // Going back brought a new layer; frameOf() reads through home, which points at the old one
    // until this line.
    home = stage.layer<VTMainScene>();
    EXPECT_EQ(frameOf(103), "btn0begin.png");
    EXPECT_TRUE(stage.missing().empty());
}

class GoalScene : public ::testing::Test {
protected:
    void SetUp() override {
        stage.startHome();
        stage.wait(0.6);
        stage.tap(kSign);
        stage.frames(1);
        ASSERT_EQ(stage.runningLayerClass(), "GoalSence");
    }
    // Looks the page up in whatever layer is running, so it may be called only while the goal page
    // is up; without a child tagged 8 it would follow a null pointer.
    float pageY() { return stage.runningLayer()->getChildByTag(8)->position().y; }
    GameStage stage;
};

TEST_F(GoalScene, ThePageScrollsWithTheFingerBetweenItsLimits) {
    EXPECT_FLOAT_EQ(pageY(), -296);
    stage.drag({640, 600}, {640, 200}, 0.3);
    EXPECT_FLOAT_EQ(pageY(), -296) << "already at its lowest";
    stage.drag({640, 200}, {640, 300}, 0.3);
    // The page moves by exactly the finger's 100 points, from -296 to -196. The next drag of 600
    // would reach 404 but is held at 0, and the surplus is forgotten: 50 down then gives -50 at
    // once.
    EXPECT_FLOAT_EQ(pageY(), -196);
    stage.drag({640, 100}, {640, 700}, 0.5);
    EXPECT_FLOAT_EQ(pageY(), 0) << "stops with its lower edge on the screen's";
    stage.drag({640, 300}, {640, 250}, 0.2);
    EXPECT_FLOAT_EQ(pageY(), -50);
}

TEST_F(GoalScene, TheBackButtonAndTheBackKeyLeadHome) {
    stage.tap({64, 719});
    stage.frames(1);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    stage.wait(0.6);
    stage.tap(kSign);
    stage.frames(1);
    ASSERT_EQ(stage.runningLayerClass(), "GoalSence");
    stage.back();
    stage.frames(1);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_TRUE(stage.missing().empty());
}

}  // namespace

#include "shell/SKWinLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "home/UnitSence.h"
#include "rides/ride_stage.h"

using engine::Node;
using engine::ParticleSystem;
using engine::Point;

namespace {

class WinLayer : public ridetest::RideSceneTest<SKWinLayer> {
protected:
    Node* decoration(int tag) { return ride()->getChildByTag(tag); }
    ParticleSystem* sparkles() {
        for (auto& child : ride()->children())
            if (auto* system = dynamic_cast<ParticleSystem*>(child.get())) return system;
        return nullptr;
    }
};

TEST_F(WinLayer, TheFanfareSparklesAndFigureStartWithTheCelebration) {
    ASSERT_FALSE(stage.effectsPlayed().empty());
    EXPECT_EQ(stage.effectsPlayed().front(), "tgfgameWin.mp3");
    stage.frames(1);
    ParticleSystem* burst = sparkles();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position(), Point(512, 384));
    EXPECT_EQ(burst->zOrder(), 2);
    EXPECT_TRUE(burst->autoRemoveOnFinish());
    stage.wait(0.2);
    EXPECT_FALSE(burst->particles().empty());
}

// Each round decoration turns by its own angle every second, for ever.
TEST_F(WinLayer, TheDecorationsSpinEachAtItsOwnRate) {
    struct Case {
        int tag;
        float perSecond;
    };
    const Case cases[] = {{103, -20}, {104, 40}, {105, -80}, {106, 60}};
    stage.at(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_NE(decoration(c.tag), nullptr);
        // within two frames of turning
        EXPECT_NEAR(decoration(c.tag)->rotation(), 2 * c.perSecond, std::abs(c.perSecond) / 30);
    }
}

// The figure stands on its bottom edge 180 points below its layout place and wags between its
// start angle and 30 degrees.
TEST_F(WinLayer, TheFigureStandsOnItsFeetAndWags) {
    Node* figure = decoration(107);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->anchorPoint(), Point(0.5f, 0));
    // gamebaseimagelist.plist places it at (640, 250).
    EXPECT_EQ(figure->position(), Point(640, 70));
    float lowest = 0, highest = 0;
    for (int i = 0; i < 60; ++i) {
        stage.frames(1);
        lowest = std::min(lowest, figure->rotation());
        highest = std::max(highest, figure->rotation());
    }
    EXPECT_NEAR(lowest, 0, 0.5);
    EXPECT_NEAR(highest, 30, 0.5);
}

// Touches and the back key are not taken; 3.5 s after coming on screen a new unit page runs.
TEST_F(WinLayer, LastsThreeAndAHalfSecondsWhateverTheChildDoesThenShowsTheUnitPage) {
    stage.tap({640, 384});
    stage.tap({640, 150});
    stage.back();
    stage.at(3.45);
    EXPECT_EQ(stage.runningLayerClass(), "SKWinLayer");
    EXPECT_TRUE(stage.hostCalls().empty());
    stage.at(3.55);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_EQ(stage.sceneChanges(), (std::vector<std::string>{"SKWinLayer", "UnitSence"}));
}

// A second win gets a fresh page; the first celebration is gone with its sheet, so the second
// one loads it again and finds every frame.
TEST_F(WinLayer, EveryWinBuildsANewUnitPage) {
    stage.at(3.6);
    engine::RefPtr<Node> firstPage(stage.layer<UnitSence>());
    ASSERT_NE(firstPage, nullptr);
    engine::Director::shared().replaceScene(SKWinLayer::scene());
    stage.frames(1);
    ASSERT_NE(ride(), nullptr);
    ASSERT_NE(decoration(107), nullptr);
    stage.wait(3.6);
    ASSERT_NE(stage.layer<UnitSence>(), nullptr);
    EXPECT_NE(stage.layer<UnitSence>(), firstPage.get());
}

}  // namespace

#include "shell/SKLoading.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "support/game_stage.h"

namespace {

TEST(Loader, TheLabelCyclesItsDotsAndNeverSaysLoadingAgain) {
    GameStage stage;
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_TAKEPHOTO));
    auto* label = static_cast<engine::Label*>(stage.runningLayer()->getChildByTag(5));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "loading");
    std::vector<std::string> texts;
    for (int tick = 0; tick < 9; ++tick) {
        stage.wait(0.1);
        texts.push_back(label->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"loading", "Loading", "Loading .", "Loading . .", "Loading . . .",
                                               "Loading", "Loading .", "Loading . .", "Loading . . ."}));
    EXPECT_EQ(label->fontName(), "Helvetica-Bold");
    EXPECT_FLOAT_EQ(label->fontSize(), 30);
    EXPECT_EQ(label->position(), engine::Point(1112, 39));
}

TEST(Loader, OneFileIsRequestedPerTenthOfASecond) {
    GameStage stage;
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_SEESAW));
    auto* loader = stage.layer<SKLoading>();
    std::vector<size_t> requested;
    for (int tick = 0; tick < 6; ++tick) {
        stage.wait(0.1);
        requested.push_back(loader->requestedCount());
    }
    EXPECT_EQ(requested, (std::vector<size_t>{1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(loader->sceneValue(), SCENE_SEESAW);
}

TEST(Loader, TheBackKeyAndTouchesDoNothing) {
    GameStage stage;
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_TAKEPHOTO));
    stage.back();
    stage.tap({640, 384});
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "SKLoading");
    EXPECT_TRUE(stage.hostCalls().empty());
}

}  // namespace

// The bumper cars and the merry-go-round are reached only by their loader values: the loader builds
// each, preloads its three images one a tick, and fades to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "shell/SKLoading.h"
#include "support/game_stage.h"

namespace {

TEST(RideLoader, ValuesThreeAndTwoPreloadTheirImagesAndFadeToTheirRide) {
    struct Case {
        SCENE_VALUE value;
        const char* layer;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {SCENE_BUMPERCAR, "SKBumperCar", {"s87bg.jpg", "Bumpercar.png", "Bumpercar_boy_nf.png"}},
        {SCENE_TROJAN, "SKTrojan", {"s84Bj.jpg", "Trojan.png", "Trojan_icon.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        GameStage stage;
        engine::Director::shared().runWithScene(SKLoading::scene(c.value));
        ASSERT_NE(stage.layer<SKLoading>()->targetScene(), nullptr);
        stage.wait(0.35);
        for (const std::string& file : c.files)
            EXPECT_NE(engine::TextureCache::shared().textureForKey(file), nullptr) << file;
        stage.wait(0.6);
        EXPECT_EQ(stage.runningLayerClass(), c.layer);
        EXPECT_TRUE(stage.missing().empty());
    }
}

}  // namespace

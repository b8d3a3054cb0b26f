#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "rides/PlayerSex.h"
#include "support/game_stage.h"

namespace ridetest {

// A stage that runs one ride scene directly and keeps the time since it started.
class RideStage : public GameStage {
public:
    using GameStage::GameStage;
    // Runs the scene now (it enters at once) and starts the clock.
    void start(engine::Scene* scene) {
        engine::Director::shared().runWithScene(scene);
        start_ = engine::Director::shared().gameTime();
    }
    double elapsed() const { return engine::Director::shared().gameTime() - start_; }
    // Advances to `seconds` after the start (nothing when already past it).
    void at(double seconds) {
        double left = seconds - elapsed();
        if (left > 0) wait(left);
    }
    int timesPlayed(const std::string& effect) const {
        auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), effect));
    }
    // The frame or file a sprite of the running layer shows ("" when there is no such child).
    std::string pictureOf(engine::Node* parent, int tag) const {
        auto* sprite = parent ? dynamic_cast<engine::Sprite*>(parent->getChildByTag(tag)) : nullptr;
        return sprite ? sprite->sourceName() : "";
    }

private:
    double start_ = 0;
};

// Every sound the game asked the audio player for is a packaged file.
inline void expectSoundsPackaged(GameStage& stage) {
    std::set<std::string> files;
    for (const auto& event : stage.audio().events())
        if (!event.file.empty()) files.insert(event.file);
    for (const std::string& file : files) {
        std::ifstream in(MERRIVALE_SOURCE_DIR "/Resources/" + file, std::ios::binary);
        EXPECT_TRUE(in.good()) << file << " is not packaged";
    }
}

// A test of the ride scene whose layer is L, run directly for the chosen child; at its end nothing
// may have been missing and every sound asked for must be packaged.
template <class L>
class RideSceneTest : public ::testing::Test {
protected:
    void SetUp() override { start(0); }
    void TearDown() override {
        EXPECT_TRUE(stage.missing().empty());
        expectSoundsPackaged(stage);
        player_sex = 0;
    }
    void start(int sex) {
        player_sex = sex;
        stage.start(L::scene());
        ASSERT_NE(ride(), nullptr);
    }
    L* ride() { return stage.layer<L>(); }

    RideStage stage;
};

}  // namespace ridetest

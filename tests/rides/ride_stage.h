#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "host/HostClasses.h"
#include "rides/PlayerSex.h"
#include "support/game_stage.h"

namespace ridetest {

// A stage that runs one ride scene directly and keeps the time since it started.
class RideStage : public GameStage {
public:
    using GameStage::GameStage;
    // Runs the scene now (it enters at once; a scene already running is replaced on the next frame,
    // which is stepped) and starts the clock.
    void start(engine::Scene* scene) {
        bool replacing = engine::Director::shared().runningScene() != nullptr;
        engine::Director::shared().runWithScene(scene);
        if (replacing) frames(1);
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
        // A scene running already goes first, as the loader between two scenes makes it go in the
        // game, so that its destructor cannot take the new scene's frames out of the cache.
        if (engine::Director::shared().runningScene()) stage.start(engine::make<engine::Scene>());
        stage.start(L::scene());
        ASSERT_NE(ride(), nullptr);
    }
    L* ride() { return stage.layer<L>(); }

    // The back key of the bumper cars and the merry-go-round only sends the host's close-app message,
    // then logs `completion`, whether or not the host has the method; the scene stays.
    void expectBackKeyOnlyTellsTheHost(const std::string& completion) {
        for (bool hostHasMethod : {true, false}) {
            SCOPED_TRACE(hostHasMethod ? "the host has the method" : "the host lacks it");
            start(0);
            if (hostHasMethod)
                stage.host().registerMethod(host::kMerrivaleClass, "sendCloseAppMessage", "()V",
                                            [](const engine::bridge::HostArgs&) { return true; });
            std::size_t linesBefore = stage.logLines().size();
            int callsBefore = stage.hostCallCount("sendCloseAppMessage");
            stage.back();
            stage.frames(2);
            EXPECT_EQ(stage.hostCallCount("sendCloseAppMessage"), callsBefore + 1);
            EXPECT_EQ(stage.hostCalls().back().cls, host::kMerrivaleClass);
            EXPECT_EQ(stage.hostCalls().back().found, hostHasMethod);
            std::vector<std::string> lines = stage.logLines();
            lines.erase(lines.begin(), lines.begin() + static_cast<long>(linesBefore));
            std::vector<std::string> expected = {completion};
            if (!hostHasMethod) expected.insert(expected.begin(), "jni:此方法不存在");
            EXPECT_EQ(lines, expected);
            EXPECT_NE(ride(), nullptr) << "the scene stays";
            stage.host().unregisterMethod(host::kMerrivaleClass, "sendCloseAppMessage", "()V");
        }
    }

    // The rides' back button (after `reachWait` has left the ride in one of its waits) stops the ride's
    // music keeping its data and goes to a new park map, whose music its destructor leaves playing.
    template <class F>
    void expectBackButtonLeavesTheParkMapMusicPlaying(F reachWait) {
        start(0);
        reachWait();
        stage.tap({49, 733});
        stage.frames(2);
        ASSERT_EQ(stage.runningLayerClass(), "MainSence");
        const auto& events = stage.audio().events();
        auto lastStop = std::find_if(events.rbegin(), events.rend(),
                                     [](const engine::AudioEvent& e) { return e.op == "stopMusic"; });
        ASSERT_NE(lastStop, events.rend());
        EXPECT_FALSE(lastStop->releaseData) << "the ride's music data is kept";
        stage.wait(4);
        EXPECT_EQ(stage.audio().music(), "s82backgroundmusic.mp3");
        EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Playing);
    }

    RideStage stage;
};

}  // namespace ridetest

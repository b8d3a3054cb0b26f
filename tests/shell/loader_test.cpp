/*
 * Steps the loader through stage time and follows it from its first tick to the scene it brings
 * up. The value given to SKLoading::scene decides the target scene and the images to preload. The
 * target is built while the loader enters, one image is requested per 0.1 s tick, and each report
 * counts whether or not the load worked. When all have reported, a half-second fade leads to the
 * target, which the tests hold by reference so they can recognise it afterwards.
 */
#include "shell/SKLoading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/scene/label.h"
#include "rides/SKTakePhoto.h"
#include "support/game_stage.h"
#include "voice/voice_test_support.h"

namespace {

TEST(Loader, TheLabelCyclesItsDotsAndNeverSaysLoadingAgain) {
    GameStage stage;
    // A value with no scene to build keeps the loader on screen for as long as the label is watched.
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_BOY_GIRL_BG));
    // The cast is unchecked, so tag 5 has to belong to a label. The assertion below only catches a
    // missing child.
    auto* label = static_cast<engine::Label*>(stage.runningLayer()->getChildByTag(5));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "loading");
    std::vector<std::string> texts;
    // Nine ticks are one that still reads "loading" plus two rounds of the four later texts. The
    // second round shows the dots wrapping from three back to none without the lower-case text
    // returning.
    for (int tick = 0; tick < 9; ++tick) {
        stage.wait(0.1);
        texts.push_back(label->text());
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"loading", "Loading", "Loading .", "Loading . .", "Loading . . .",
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
    // Six ticks for four images: the count rises by one up to 4 and then holds, so ticks after the
    // list is used up request nothing.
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
    // A replaced scene takes over at the next frame, so a change asked for by the key or the tap
    // would show by now.
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "SKLoading");
    EXPECT_TRUE(stage.hostCalls().empty());
}

// With both images already cached, the two requests come on the first two ticks and the second
// one's report starts the fade at once.
TEST(Loader, TheCharacterChoiceFadesInFromTheSecondTickWhenItsImagesAreCached) {
    GameStage stage;
    ASSERT_NE(engine::TextureCache::shared().addImage("s81bg.jpg"), nullptr);
    ASSERT_NE(engine::TextureCache::shared().addImage("TakePhoto.png"), nullptr);
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_TAKEPHOTO));
    engine::RefPtr<engine::Scene> target = stage.layer<SKLoading>()->targetScene();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(dynamic_cast<SKTakePhoto*>(target->layer()), nullptr) << "built while the loader enters";

    // 0.15 s falls between the first tick at 0.1 s and the second at 0.2 s, so one image is
    // counted and no fade has begun.
    stage.wait(0.15);
    EXPECT_EQ(stage.layer<SKLoading>()->loadedCount(), 1u);
    EXPECT_FALSE(engine::Director::shared().runningScene()->isTransition());
    stage.wait(0.1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::shared().runningScene());
    ASSERT_NE(fade, nullptr) << "the fade starts on the second tick";
    EXPECT_EQ(fade->incoming(), target.get());
    // Now at 0.65 s. A fade begun at about 0.2 s ends at about 0.7 s, so it is still running here
    // and over after the next wait, at 0.8 s.
    stage.wait(0.4);
    EXPECT_TRUE(engine::Director::shared().runningScene()->isTransition()) << "the fade lasts half a second";
    stage.wait(0.15);
    EXPECT_EQ(engine::Director::shared().runningScene(), target.get());
    EXPECT_EQ(stage.runningLayerClass(), "SKTakePhoto");
    EXPECT_TRUE(stage.missing().empty());
}

TEST(Loader, AskingForTheSameValueTwiceBuildsAFreshSceneEachTime) {
    GameStage stage;
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_TAKEPHOTO));
    // Holding the first scene keeps its memory in use. Were it freed with its loader, the second
    // could be built at the same address and the comparison below would mean nothing.
    engine::RefPtr<engine::Scene> first = stage.layer<SKLoading>()->targetScene();
    engine::Director::shared().replaceScene(SKLoading::scene(SCENE_TAKEPHOTO));
    // The replacement takes effect at the next frame; before that the stage would still find the
    // first loader.
    stage.frames(1);
    engine::RefPtr<engine::Scene> second = stage.layer<SKLoading>()->targetScene();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<SKTakePhoto*>(second->layer()), nullptr);
    // The first, never shown, goes now; the second still comes up whole.
    first.reset();
    // Long enough for two ticks and the fade, about 0.7 s together.
    stage.wait(1.0);
    EXPECT_EQ(engine::Director::shared().runningScene(), second.get());
    EXPECT_EQ(stage.runningLayerClass(), "SKTakePhoto");
    EXPECT_TRUE(stage.missing().empty());
}

// A package that lacks one of the balloon stand's preloads: the failed load is reported once as
// missing and counted like a loaded one, and the loader still fades to the stand.
TEST(Loader, AMissingPreloadStillReachesTheScene) {
    namespace fs = std::filesystem;
    const std::string lacking = "s86Bj.jpg";
    // Declared before the stage, so it is destroyed after it and outlives the game that reads from
    // it.
    voicetest::TempDir package;
    // Links every resource except the lacking one. The path and file name are joined with no
    // separator, so the directory's path must already end in one.
    for (const auto& entry : fs::directory_iterator(MERRIVALE_SOURCE_DIR "/Resources"))
        if (entry.path().filename() != lacking)
            fs::create_symlink(entry.path(), package.path() + entry.path().filename().string());
    GameStage::Options options = GameStage::defaults();
    options.resourceRoot = package.path();
    GameStage stage(options);
    engine::Director::shared().runWithScene(SKLoading::scene(SCENE_BALLOON));
    // Held by reference so its count can still be read once the running scene is the transition.
    engine::RefPtr<SKLoading> loader = stage.layer<SKLoading>();
    ASSERT_NE(loader, nullptr);
    // Building the target has already reported missing files, so the loader's own report is
    // measured from this count.
    std::size_t missingWhileBuilding = stage.missing().size();
    EXPECT_GE(missingWhileBuilding, 1u) << "the stand's own background is missing too";

    // Just past the third tick at 0.3 s, when the last of the three images has been requested.
    stage.wait(0.35);
    EXPECT_EQ(loader->loadedCount(), 3u) << "the failed load counts";
    EXPECT_EQ(stage.missing().size(), missingWhileBuilding + 1);
    EXPECT_EQ(stage.missing().back(), "file:" + lacking);
    EXPECT_TRUE(engine::Director::shared().runningScene()->isTransition());
    // Now at 0.85 s, past the end of a fade begun at about 0.3 s.
    stage.wait(0.5);
    EXPECT_EQ(stage.runningLayerClass(), "SCBalloon");
}

}  // namespace

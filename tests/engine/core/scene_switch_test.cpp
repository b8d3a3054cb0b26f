// A switch with an upload budget (a window, a device) waits for the incoming scene's pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/texture_cache.h"
#include "engine/base/task_queue.h"
#include "engine/core/director.h"
#include "engine/render/png_writer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace engine {
namespace {

// Counts the touches and back keys that reach it.
class CountingLayer : public Layer {
public:
    // Both inputs are switched on, so a count of zero in a test means that the event was held
    // back, not that the layer never asked for it.
    CountingLayer() {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    bool touchBegan(Touch*) override {
        ++touches;
        return true;
    }
    void keyBackClicked() override { ++backKeys; }
    int touches = 0;
    int backKeys = 0;
};

// A renderer that draws nothing and reports its uploads done when the test says so.
class HeldUploads : public FrameRenderer {
public:
    void drawScene(const Scene*) override {}
    int drawCalls() const override { return 0; }
    bool uploadTextures(double) override {
        ++uploadCalls;
        return uploadsDone;
    }
    bool uploadsDone = true;
    int uploadCalls = 0;
};

// Each test starts with a scene already running, an upload budget set and a freshly written
// picture on disk. The layer pointers own nothing: they are good only as long as the scene that
// holds the layer.
class SceneSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/merrivale-switch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = std::string(pattern) + "/";
        DecodedImage image;
        image.width = 64;
        image.height = 32;
        // 64 * 32 pixels of four bytes make 8192 bytes, the size the last test expects back after
        // decoding.
        image.rgba.assign(64 * 32 * 4, 200);
        ASSERT_TRUE(writePng(folder_ + "picture.png", image));
        Director::shared().reset();
        TextureCache::shared().reset();
        Director& director = Director::shared();
        director.setRenderer(&renderer_);
        director.setUploadBudget(0.004);
        director.runWithScene(sceneWith(outgoing_));
        director.drawFrame();
    }
    void TearDown() override {
        Director::shared().reset();
        TextureCache::shared().reset();
        std::filesystem::remove_all(folder_);
    }
    Scene* sceneWith(CountingLayer*& layer) {
        Scene* scene = make<Scene>();
        layer = make<CountingLayer>();
        scene->addChild(layer);
        return scene;
    }
    // A scene showing the picture, its texture still to be decoded.
    Scene* incomingScene() {
        Scene* scene = sceneWith(incoming_);
        incoming_->addChild(Sprite::createWithFile(folder_ + "picture.png"));
        return scene;
    }
    bool incomingRuns() const { return Director::shared().runningScene()->layer() == incoming_; }
    void tapAndBack() {
        Director::shared().touchBegan(1, {10, 10});
        Director::shared().touchEnded(1, {10, 10});
        Director::shared().backKey();
    }

    std::string folder_;
    HeldUploads renderer_;
    CountingLayer* outgoing_ = nullptr;
    CountingLayer* incoming_ = nullptr;
};

TEST_F(SceneSwitchTest, ASwitchWaitsForItsDecodesAndUploadsWithoutDeliveringTouches) {
    Director& director = Director::shared();
    TextureCache& cache = TextureCache::shared();
    // With decoding held, the picture stays pending for as many frames as the loop runs, whatever
    // the speed of the machine.
    cache.holdDecodes(true);
    director.replaceScene(incomingScene());
    for (int frame = 0; frame < 3; ++frame) {
        director.drawFrame();
        ASSERT_FALSE(incomingRuns()) << "the outgoing scene stays while the picture decodes";
        EXPECT_TRUE(director.switchWaiting());
        tapAndBack();
    }
    EXPECT_EQ(outgoing_->touches, 0) << "a second tap cannot leave the scene again";
    EXPECT_EQ(outgoing_->backKeys, 0);

    // Now the other half of the wait: the decode finishes while the renderer still reports its
    // uploads as unfinished, so the next frame can be held back by the uploads alone.
    renderer_.uploadsDone = false;
    cache.holdDecodes(false);
    cache.waitForPendingLoads();
    director.drawFrame();
    EXPECT_FALSE(cache.decodesPending());
    EXPECT_FALSE(incomingRuns()) << "decoded, not yet uploaded";

    renderer_.uploadsDone = true;
    director.drawFrame();
    ASSERT_TRUE(incomingRuns());
    EXPECT_FALSE(director.switchWaiting());
    // Input comes back with the switch, and nothing from the wait is replayed: three taps were
    // dropped before, and the count is 1, not 4.
    tapAndBack();
    EXPECT_EQ(incoming_->touches, 1);
    EXPECT_EQ(incoming_->backKeys, 1);
}

TEST_F(SceneSwitchTest, WithoutAnUploadBudgetASwitchHappensAtItsFirstSwitchPoint) {
    Director& director = Director::shared();
    director.setUploadBudget(0);
    // Uploads and decodes are both held, so a switch that still waited for either would fail here.
    // The call count is cleared because the frame drawn in SetUp may already have asked for
    // uploads.
    renderer_.uploadsDone = false;
    renderer_.uploadCalls = 0;
    TextureCache::shared().holdDecodes(true);
    director.replaceScene(incomingScene());
    director.drawFrame();
    EXPECT_TRUE(incomingRuns()) << "headless runs switch in the frame they always did";
    EXPECT_EQ(renderer_.uploadCalls, 0) << "the renderer uploads as it draws";
    Texture* texture = static_cast<Sprite*>(incoming_->children().front().get())->texture();
    EXPECT_TRUE(texture->decodePending());
    TextureCache::shared().holdDecodes(false);
    // Nothing waits for the cache before this line, so pixels() itself has to see the decode
    // through before it can return all 8192 bytes.
    EXPECT_EQ(texture->pixels().size(), 64u * 32 * 4);
}

}  // namespace
}  // namespace engine

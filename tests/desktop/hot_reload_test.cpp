#include "platform/desktop/hot_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "desktop_run.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/render/png_writer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "home/GoalSence.h"
#include "shell/SKLoading.h"
#include "shell/SKWinLayer.h"
#include "words/SKFollowRead.h"

namespace {

namespace fs = std::filesystem;
using desktop::runningLayerClass;

constexpr const char* kLayout = "home/UnitMenuList.plist";
constexpr const char* kSheetPicture = "home/unitMenu.png";
// The home panel's second button, placed by the layout at x 470.
constexpr int kPanelButton = 104;
// The home scene's big button, a picture of its own.
constexpr int kBigButton = 103;
constexpr const char* kBigButtonPicture = "home/home_niou.png";
// A child the test hangs on the running scene: a scene built again comes without it. (Its address
// cannot tell: the new scene may be allocated where the old one was freed, as glibc's allocator does
// in a build without the sanitizers' quarantine.)
constexpr int kMarkerTag = 0x6d61726b;

// A watched run of the game on a copy of the packaged resources, which the test edits as a
// designer would while it runs.
class HotReloadRun : public desktoptest::DesktopRun {
protected:
    // The run starts, watched, and reaches the home scene.
    void SetUp() override {
        DesktopRun::SetUp();
        // The tests write into these files, so they work on a copy and leave the source tree as it
        // was. The copy has to exist before the session and the watcher are given its path.
        fs::copy(MERRIVALE_SOURCE_DIR "/Resources", root, fs::copy_options::recursive);
        desktop::SessionOptions o = options();
        o.resourceRoot = root;
        session = std::make_unique<desktop::Session>(o, &log);
        hot = std::make_unique<desktop::HotReload>(root);
        session->launch();
        frames(90);
        ASSERT_EQ(runningLayerClass(), "VTMainScene");
    }
    void TearDown() override {
        // The watcher and the session end before the base fixture is torn down, in the reverse of
        // the order they were made.
        hot.reset();
        session.reset();
        DesktopRun::TearDown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            hot->update();
            session->frame();
        }
    }
    engine::Sprite* sprite(int tag) {
        engine::Node* node =
            engine::HeadlessStage::findVisibleByTag(engine::Director::shared().runningScene(), tag);
        return dynamic_cast<engine::Sprite*>(node);
    }
    void edit(const char* file, const std::string& from, const std::string& to) {
        std::string text = voicetest::readFile(root + file);
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        voicetest::writeFile(root + file, text.replace(at, from.size(), to));
    }
    void markRunningScene() {
        engine::Director::shared().runningScene()->addChild(engine::make<engine::Node>(), 0, kMarkerTag);
    }
    bool runningSceneIsMarked() const {
        return engine::Director::shared().runningScene()->getChildByTag(kMarkerTag) != nullptr;
    }
    std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::string root = scratch.file("Resources/");
    // Declared before the session that writes to it, so it is destroyed after it.
    std::ostringstream log;
    std::unique_ptr<desktop::Session> session;
    std::unique_ptr<desktop::HotReload> hot;
};

TEST_F(HotReloadRun, AnEditedLayoutMovesItsSpriteAndAChangedPictureShows) {
    ASSERT_NE(sprite(kPanelButton), nullptr);
    EXPECT_EQ(sprite(kPanelButton)->position().x, 470);
    markRunningScene();

    edit(kLayout, "<integer>470</integer>", "<integer>400</integer>");
    frames(3);
    ASSERT_EQ(runningLayerClass(), "VTMainScene") << "built again from its own factory, not the loader";
    EXPECT_FALSE(runningSceneIsMarked());
    ASSERT_NE(sprite(kPanelButton), nullptr);
    EXPECT_EQ(sprite(kPanelButton)->position().x, 400);

    // A picture, written beside and renamed into place as editors save.
    engine::DecodedImage picture;
    picture.width = picture.height = 8;
    picture.rgba.assign(8 * 8 * 4, 200);
    ASSERT_TRUE(engine::writePng(root + kBigButtonPicture, picture));
    frames(3);
    ASSERT_NE(sprite(kBigButton), nullptr);
    ASSERT_NE(sprite(kBigButton)->texture(), nullptr);
    EXPECT_EQ(sprite(kBigButton)->texture()->pixelWidth(), 8);
    EXPECT_EQ(count(log.str(), "the scene is built again"), 2u);
    EXPECT_EQ(count(log.str(), "\"type\":\"missing\""), 0u) << "the scene built again finds all it needs";
}

// A change that leaves a file unreadable says so in one line, and the running scene stays.
TEST_F(HotReloadRun, AFileThatCannotBeReadKeepsTheRunningScene) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {kLayout, "<?xml version=\"1.0\"?><plist><dict><key>publicSprite", "malformed property list"},
        {kSheetPicture, "\x89PNG\r\n\x1a\n truncated", "watch: picture home/unitMenu.png"},
        {"home/home_bg.png", "", "watch: picture home/home_bg.png"},
    };
    for (const Case& c : cases) {
        markRunningScene();
        const std::string kept = voicetest::readFile(root + c.file);
        log.str("");
        voicetest::writeFile(root + c.file, c.text);
        frames(3);
        EXPECT_TRUE(runningSceneIsMarked()) << c.file;
        EXPECT_EQ(count(log.str(), "\"type\":\"log\""), 1u) << c.file << "\n" << log.str();
        EXPECT_EQ(count(log.str(), c.says), 1u) << log.str();
        voicetest::writeFile(root + c.file, kept);
        frames(3);
        EXPECT_FALSE(runningSceneIsMarked()) << "the mended " << c.file << " is taken";
        EXPECT_EQ(runningLayerClass(), "VTMainScene");
    }
}

// A PVR texture is a picture like the others: broken it keeps the scene, sound it builds it again.
TEST_F(HotReloadRun, APvrTextureSavedIsWatchedAsAPicture) {
    const std::string file = "home/extra.pvr.ccz";
    markRunningScene();
    voicetest::writeFile(root + file, "CCZ! cut short");
    frames(3);
    EXPECT_TRUE(runningSceneIsMarked());
    EXPECT_EQ(count(log.str(), "watch: picture " + file), 1u) << log.str();

    // One opaque white pixel, a bare version 3 file in RGBA8888: its 52-byte header, then the pixel.
    std::string pvr = {'P', 'V', 'R', 3, 0, 0, 0, 0, 'r', 'g', 'b', 'a', 8, 8, 8, 8};
    for (std::uint32_t field : {0u, 0u, 1u, 1u, 1u, 1u, 1u, 1u, 0u})
        for (int byte = 0; byte < 4; ++byte) pvr += static_cast<char>(field >> (8 * byte));
    pvr += "\xff\xff\xff\xff";
    voicetest::writeFile(root + "home/extra.pvr", pvr);
    frames(3);
    EXPECT_FALSE(runningSceneIsMarked());
    EXPECT_EQ(count(log.str(), "watch: home/extra.pvr changed; the scene is built again"), 1u) << log.str();
}

// Every scene of the game, reached through the loader or directly, is built again as itself.
TEST_F(HotReloadRun, EverySceneIsBuiltAgainFromItsOwnFactory) {
    engine::Director& director = engine::Director::shared();
    std::vector<engine::Scene* (*)()> direct = {GoalSence::scene, SKWinLayer::scene,
                                                [] { return SKFollowRead::scene(true); },
                                                [] { return SKFollowRead::scene(false); }};
    for (int value = SCENE_PRACTICE; value <= SCENE_REWARD; ++value)
        if (SKLoading::canBuild(static_cast<SCENE_VALUE>(value))) direct.push_back(nullptr);
    int loaderValue = SCENE_PRACTICE;
    for (engine::Scene* (*build)() : direct) {
        if (build) {
            director.replaceScene(build());
        } else {
            while (!SKLoading::canBuild(static_cast<SCENE_VALUE>(loaderValue))) ++loaderValue;
            director.replaceScene(SKLoading::scene(static_cast<SCENE_VALUE>(loaderValue++)));
        }
        frames(2);
        for (int i = 0; i < 600 && (runningLayerClass() == "SKLoading" || runningLayerClass().empty()); ++i)
            frames(1);
        const std::string layer = runningLayerClass();
        markRunningScene();
        EXPECT_TRUE(hot->filesChanged({kLayout})) << layer;
        frames(3);
        EXPECT_EQ(runningLayerClass(), layer);
        EXPECT_FALSE(runningSceneIsMarked()) << layer;
        if (auto* followRead = dynamic_cast<SKFollowRead*>(director.runningScene()->layer())) {
            EXPECT_EQ(followRead->isLion(), build == direct[2]) << "the same animal reads";
        }
    }
    EXPECT_EQ(count(log.str(), "\"type\":\"missing\""), 0u);
}

}  // namespace

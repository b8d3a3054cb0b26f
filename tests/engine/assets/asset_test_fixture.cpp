#include "asset_test_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/base/task_queue.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::testing {
namespace fs = std::filesystem;

void AssetTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "merrivale-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
    resources_ = folder_ + "res/";
    writable_ = folder_ + "writable/";
    fs::create_directories(resources_);

    setLogToStderr(false);
    listener_ = addLogListener([this](const std::string& line) { logLines_.push_back(line); });
    setMissingAssetHook(
        [this](const char* kind, const std::string& name) { missing_.emplace_back(kind, name); });
    FileUtils::shared().setResourceRoot(resources_);
    FileUtils::shared().setWritablePath(writable_);
    TextureCache::shared().reset();
    SpriteFrameCache::shared().reset();
    completionQueue().drain();
}

void AssetTest::TearDown() {
    SpriteFrameCache::shared().reset();
    TextureCache::shared().reset();
    completionQueue().drain();
    setMissingAssetHook(nullptr);
    removeLogListener(listener_);
    setLogToStderr(true);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string AssetTest::writeResource(const std::string& name, const std::string& content) {
    std::string path = resources_ + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string AssetTest::writePng(const std::string& name, int width, int height) {
    std::string path = writeResource(name, "");
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 200, 255});
        }
    }
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
    return path;
}

std::string AssetTest::copyJpegFixture(const std::string& name) {
    std::string path = writeResource(name, "");
    fs::copy_file(std::string(MERRIVALE_SOURCE_DIR) + "/tests/fixtures/images/photo-17x9.jpg", path,
                  fs::copy_options::overwrite_existing);
    return path;
}

int AssetTest::logLinesContaining(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines_) count += line.find(text) != std::string::npos;
    return count;
}

bool AssetTest::drainUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        completionQueue().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::testing

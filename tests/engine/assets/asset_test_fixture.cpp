/*
 * Gives each asset test its own folder tree, emptied shared caches and small pictures, some of
 * them deliberately falsified. SetUp points the process-wide file lookup, log listener and
 * missing-asset hook at the test's own folders and vectors, and TearDown detaches the callbacks
 * again, since all of that state is shared by the whole test program. The file helpers go through
 * writeResource, which creates the parent folders. Tests that wait for queued completions must
 * pump the queue themselves with drainUntil.
 */
#include "asset_test_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/base/task_queue.h"
#include "engine/render/png_writer.h"

namespace engine::testing {
namespace fs = std::filesystem;

std::vector<std::uint8_t> imageFixture(const std::string& name) {
    std::ifstream in(std::string(MERRIVALE_SOURCE_DIR) + "/tests/fixtures/images/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t jpegMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code) {
    // Comparing i + 1 with the size keeps the look-ahead inside the data and copes with an empty
    // vector, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == code) return i;
    ADD_FAILURE() << "no JPEG marker " << int(code);
    return 0;
}

std::vector<std::uint8_t> jpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                       std::uint16_t height) {
    std::size_t frame = jpegMarker(jpeg, 0xc0);  // marker, length, precision, height, width
    // The last size byte is at frame + 8, so a shorter header comes back unchanged. Width 4097 is
    // 0x1001 and is stored as 0x10, 0x01.
    if (frame + 9 > jpeg.size()) return jpeg;
    jpeg[frame + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[frame + 6] = static_cast<std::uint8_t>(height);
    jpeg[frame + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[frame + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

void AssetTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "merrivale-assets-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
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
    // The hook and the listener both capture this, so they must be gone before the fixture is
    // destroyed.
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
    DecodedImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Coordinates wrap at 256: x = 300 is stored as red 44.
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200, 255});
        }
    }
    // Without the engine:: qualifier the name would find the member function with the same name.
    EXPECT_TRUE(engine::writePng(path, image));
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
    // The condition is tested before the deadline, so work finished by the last drain still
    // counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        completionQueue().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::testing

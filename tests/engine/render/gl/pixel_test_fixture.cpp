/*
 * Builds and tears down the world a pixel test runs in, paints small test pictures, and reads
 * colours back from rendered frames. SetUp prepares the singletons and the log, then start() makes
 * the renderer, and the scene is built only if that worked. Pictures become textures for sprites,
 * and pixelAt with colorNear turns a rendered frame into an assertion about a design point.
 */
#include "pixel_test_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/render/font_library.h"
#include "engine/scene/label.h"

// Where a session bus is reachable (a desktop with DISPLAY set), SDL's video connects to it, and
// libdbus loses a buffer at exit; that is no leak of this code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace engine::testing {

namespace fs = std::filesystem;

// Overwrites the pixel without blending. The index is not checked, so x and y must lie inside the
// picture.
void Picture::set(int x, int y, Color4B c) {
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Picture::fill(int x, int y, int w, int h, Color4B c) {
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) set(col, row, c);
}

// Odd sizes give the middle line to the right or bottom half: with w = 5, columns 0 and 1 are left
// and 2 to 4 are right.
Color4B quarterColor(int x, int y, int w, int h) {
    bool right = x >= w / 2, bottom = y >= h / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

void Picture::quarters(int x, int y, int w, int h) {
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) set(x + col, y + row, quarterColor(col, row, w, h));
}

RefPtr<Texture> Picture::texture(const std::string& name) const {
    return RefPtr<Texture>::adopt(new Texture(name, width, height, rgba));
}

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance) {
    // The bound is inclusive: with a tolerance of 2, 126 matches 128 and 125 does not.
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    // The casts make the channels print as numbers, since a std::uint8_t would be streamed as a
    // character.
    text << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
         << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
         << int(expected.b) << ", " << int(expected.a) << ")";
    return ::testing::AssertionFailure() << text.str();
}

void PixelTest::SetUp() {
    setLogToStderr(false);
    // Listens before start(), which quotes the last log line when it has to skip the test.
    listener_ = addLogListener([this](const std::string& line) { logLines_.push_back(line); });
    std::string pattern = (fs::temp_directory_path() / "merrivale-pixels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
    Director::shared().reset();
    Director::shared().attachView({1280, 768});
    FileUtils::shared().setResourceRoot(MERRIVALE_SOURCE_DIR "/Resources");
    FontLibrary::shared().reset();
    start(1280, 768);
    // GTEST_SKIP returns only from start(), so SetUp has to check for itself before going on.
    if (IsSkipped()) return;
    scene_ = make<Scene>();
    layer_ = make<Layer>();
    scene_->addChild(layer_);
}

void PixelTest::start(int width, int height) {
    // The old renderer must go first, because only one GL renderer can exist at a time; assigning
    // directly would create the new one while the old still lived.
    offscreen_.reset();
    offscreen_ = OffscreenRenderer::create(width, height);
    if (!offscreen_)
        GTEST_SKIP() << "no EGL device gives an OpenGL ES 2 context on this machine ("
                     << (logLines_.empty() ? "no reason given" : logLines_.back()) << ")";
}

void PixelTest::TearDown() {
    // The director may hold the test's scene and point at its renderer, so it lets go before
    // either is destroyed.
    Director::shared().reset();
    scene_ = nullptr;
    offscreen_.reset();
    SpriteFrameCache::shared().reset();
    TextureCache::shared().reset();
    ReleasePool::shared().drain();
    Label::setMeasure(nullptr);
    FontLibrary::shared().reset();
    FileUtils::shared().reset();
    removeLogListener(listener_);
    setLogToStderr(true);
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

Color4B pixelAt(const DecodedImage& frame, Point p) {
    Size design = Director::shared().winSize();
    int x = static_cast<int>(p.x * static_cast<float>(frame.width) / design.width);
    // Design y grows upwards and rows grow downwards. On a 640 x 480 frame, (960, 576) maps to
    // column 480 and row (768 - 576) x 480 / 768 = 120.
    int y = static_cast<int>((design.height - p.y) * static_cast<float>(frame.height) / design.height);
    // A point on the right or bottom edge, such as x = 1280, would land one past the last column
    // or row.
    x = std::clamp(x, 0, frame.width - 1);
    y = std::clamp(y, 0, frame.height - 1);
    const std::uint8_t* px = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
}

int PixelTest::logLinesContaining(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logLines_) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace engine::testing

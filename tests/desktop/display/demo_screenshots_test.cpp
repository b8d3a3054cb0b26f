// The built-in demo as `make play` plays it on a machine without a display: headless, with every
// screenshot drawn by the offscreen renderer (EGL on Mesa's software rasteriser).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "desktop/desktop_run.h"
#include "engine/assets/image_decoder.h"
#include "platform/desktop/demo_script.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/display/display_backends.h"
#include "platform/desktop/display/offscreen_capture.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 640, kHeight = 384;

// The demo's script, parsed.
std::vector<desktop::ScriptCommand> demoCommands() {
    // ASSERT_ macros return from the function with no value, so this one, which returns the
    // commands, has to use EXPECT_. A script that fails to parse marks the calling test as failed,
    // and the caller still gets whatever was parsed.
    std::vector<desktop::ScriptCommand> commands;
    desktop::ScriptError error;
    EXPECT_TRUE(desktop::parseScript(desktop::kDemoScript, commands, error)) << error.text();
    return commands;
}

// One run of the program's demo for the whole suite, in a folder of its own, removed at exit.
struct DemoRun {
    bool rendered = false;  // this machine gives an OpenGL ES context
    // Stays -1 until the demo returns.
    int exitCode = -1;
    std::string say;
    // Stays empty when the run left nothing under its demo directory; both tests assert on that
    // before they read files from it.
    fs::path folder;
    voicetest::TempDir scratch;
    testsupport::RefusingPort refusingFeed;
};

// The static's initialiser runs on the first call only, so whichever test comes first pays for the
// demo and the other reads the same result. It is handed out const because a change made by one
// test would show in the other.
const DemoRun& demoRun() {
    static const std::unique_ptr<DemoRun> run = [] {
        auto r = std::make_unique<DemoRun>();
        engine::setLogToStderr(false);
        // A tiny capture made only to learn whether a context can be had; it is destroyed at the
        // end of this statement, before the demo starts. The demo runs either way, and each test
        // decides for itself to skip.
        r->rendered = desktop::OffscreenCapture::create({16, 16}) != nullptr;
        std::ostringstream out, err;
        // Gives "640x384", from the same constants the pictures are checked against.
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        // Both strings are named locals because argv keeps only their c_str() pointers, which must
        // stay valid until runDesktop returns.
        const std::string feed = r->refusingFeed.url("/api/app/resourcelist_ng.json?");
        const char* argv[] = {"merrivale",   "--headless",
                              "--resources", MERRIVALE_SOURCE_DIR "/Resources",
                              "--writable",  r->scratch.path().c_str(),
                              "--seed",      "5",
                              "--size",      size.c_str(),
                              "--feed-url",  feed.c_str()};
        r->exitCode = desktop::runDesktop(static_cast<int>(std::size(argv)), argv, desktop::displayBackends(),
                                          out, err);
        engine::setLogToStderr(true);
        r->say = out.str() + err.str();
        // With an error code, opening a missing directory gives an empty range instead of
        // throwing. "demo" is appended with no separator, so the scratch path has to end in one.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(r->scratch.path() + "demo", ignored))
            r->folder = entry.path();
        return r;
    }();
    return *run;
}

engine::DecodedImage decode(const fs::path& path) {
    std::string bytes = voicetest::readFile(path.string());
    engine::DecodedImage image;
    std::string error;
    EXPECT_EQ(engine::decodeImage({bytes.begin(), bytes.end()}, image, error), engine::ImageResult::decoded)
        << path << ": " << error;
    return image;
}

// The share of the picture that its commonest colour covers.
double commonestColourShare(const engine::DecodedImage& image) {
    std::map<std::uint32_t, std::size_t> counts;
    const std::uint8_t* p = image.rgba.data();
    // Packs each pixel into one key: bytes 1, 2, 3, 255 give 0xFF030201. Alpha is cast to unsigned
    // first, since 128 or more shifted by 24 does not fit a signed int.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        ++counts[p[i] | p[i + 1] << 8 | p[i + 2] << 16 | static_cast<std::uint32_t>(p[i + 3]) << 24];
    std::size_t most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    return static_cast<double>(most) / static_cast<double>(image.rgba.size() / 4);
}

// The share of pixels that differ between two pictures of one size.
double changedShare(const engine::DecodedImage& a, const engine::DecodedImage& b) {
    std::size_t changed = 0;
    // Indexes b by a's size, so both pictures must have the same dimensions, which the caller
    // asserts first. A pixel counts once however many of its four bytes differ.
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        changed += !std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i]);
    return static_cast<double>(changed) / static_cast<double>(a.rgba.size() / 4);
}

TEST(DemoScreenshots, EveryScreenshotIsAPictureOfTheSceneUnlikeTheOneBefore) {
    const DemoRun& run = demoRun();
    if (!run.rendered) {
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    ASSERT_EQ(run.exitCode, desktop::kExitOk) << run.say;
    ASSERT_FALSE(run.folder.empty());
    EXPECT_NE(run.say.find(run.folder.string()), std::string::npos) << "it says where: " << run.say;

    std::vector<std::string> names;
    for (const desktop::ScriptCommand& c : demoCommands())
        if (c.kind == desktop::ScriptCommand::Kind::Screenshot) names.push_back(c.name);
    // Without a minimum, a script with no screenshots would pass by checking nothing.
    ASSERT_GE(names.size(), 5u);
    engine::DecodedImage before;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::DecodedImage picture = decode(run.folder / name);
        ASSERT_EQ(picture.width, kWidth) << "at the --size resolution";
        ASSERT_EQ(picture.height, kHeight);
        // Of 640 x 384 = 245760 pixels, one colour must cover fewer than 221184.
        EXPECT_LT(commonestColourShare(picture), 0.9) << "a scene, not a blank";
        // The first picture has no predecessor. For the others, over 2% means at least 4916
        // changed pixels.
        if (!before.rgba.empty()) {
            EXPECT_GT(changedShare(before, picture), 0.02) << "unlike the one before";
        }
        before = std::move(picture);
    }
}

// Labels are measured in the bundled fonts whether a renderer exists or not, so the node trees of a
// run with screenshots and one without are the same.
TEST(DemoScreenshots, TheNodeDumpsAreTheSameWithoutScreenshots) {
    const DemoRun& run = demoRun();
    if (!run.rendered) {
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    ASSERT_FALSE(run.folder.empty());
    voicetest::TempDir plain;
    // Resources, seed 5 and screen size repeat what demoRun passes on its command line; a
    // difference in one of them could change the trees for a reason other than rendering.
    desktop::SessionOptions options;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources";
    options.writablePath = plain.path();
    options.seed = 5;
    options.screen = {kWidth, kHeight};
    engine::setLogToStderr(false);
    {
        desktop::Session session(options, nullptr);
        EXPECT_EQ(desktop::ScriptRunner(session, plain.path(), nullptr).run(demoCommands()),
                  desktop::kExitOk);
    }
    engine::setLogToStderr(true);
    int dumps = 0;
    for (const desktop::ScriptCommand& c : demoCommands()) {
        if (c.kind != desktop::ScriptCommand::Kind::Dump) continue;
        // Counted so that a script without dumps cannot pass unnoticed.
        ++dumps;
        EXPECT_EQ(voicetest::readFile(plain.file(c.name)),
                  voicetest::readFile((run.folder / c.name).string()))
            << c.name;
    }
    EXPECT_GE(dumps, 3);
}

}  // namespace

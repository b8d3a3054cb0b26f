// The built-in demo played from the packaged archive is the demo played from the folder: the same
// event log, line for line, and the same screenshots, pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "desktop/desktop_run.h"
#include "engine/assets/image_decoder.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/display/display_backends.h"
#include "platform/desktop/display/offscreen_capture.h"

namespace {

namespace fs = std::filesystem;

// What one run leaves behind, held in memory because the next run empties the same folders.
struct DemoOutput {
    int exitCode = -1;
    std::string say;
    std::vector<std::string> events;
    std::map<std::string, std::string> screenshots;  // file name -> bytes
};

// The demo headless from `resources`, in `folder`; the writable folder's path is the same for every
// run (and emptied first), so lines that name it match.
DemoOutput playDemo(const std::string& resources, const voicetest::TempDir& folder, const std::string& feed) {
    // The trailing slash lets file names be appended to the folder name directly, as in out +
    // "events.jsonl".
    const std::string writable = folder.file("writable"), out = folder.file("out/");
    // Passing an error_code keeps a failed removal from throwing, while create_directories below
    // has none and does throw.
    std::error_code ignored;
    fs::remove_all(writable, ignored);
    fs::remove_all(out, ignored);
    fs::create_directories(out);
    const std::vector<std::string> args = {
        "merrivale",  "--headless", "--resources",        resources, "--writable", writable, "--screenshots",
        out,          "--events",   out + "events.jsonl", "--seed",  "5",          "--size", "640x384",
        "--feed-url", feed};
    // These pointers point into the strings of args, so args has to stay unchanged until
    // runDesktop returns.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream say, err;
    engine::setLogToStderr(false);
    DemoOutput result;
    result.exitCode =
        desktop::runDesktop(static_cast<int>(argv.size()), argv.data(), desktop::displayBackends(), say, err);
    engine::setLogToStderr(true);
    result.say = say.str() + err.str();
    // Lines are kept as raw text rather than parsed JSON, so even the order of fields has to match
    // between runs.
    std::istringstream lines(voicetest::readFile(out + "events.jsonl"));
    for (std::string line; std::getline(lines, line);) result.events.push_back(line);
    // The event log lies in the same folder, hence the filter on .png. The map sorts by name, so
    // the order in which the directory is listed has no effect.
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".png")
            result.screenshots[entry.path().filename().string()] = voicetest::readFile(entry.path().string());
    return result;
}

// A decoding failure is recorded but does not stop the test, and the image is returned as it then
// stands.
engine::DecodedImage decode(const std::string& bytes) {
    engine::DecodedImage image;
    std::string error;
    EXPECT_EQ(engine::decodeImage({bytes.begin(), bytes.end()}, image, error), engine::ImageResult::decoded)
        << error;
    return image;
}

TEST(ArchiveDemo, PlaysTheSameEventsAndPicturesAsTheFolder) {
    // A tiny context is tried first, so a machine without one skips before any demo is played.
    if (!desktop::OffscreenCapture::create({16, 16})) {
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    // Both runs share one folder and one feed port, so paths and addresses written to the log are
    // equal in both.
    voicetest::TempDir folder;
    testsupport::RefusingPort refusingFeed;
    const std::string feed = refusingFeed.url("/api/app/resourcelist_ng.json?");
    DemoOutput fromFolder = playDemo(MERRIVALE_SOURCE_DIR "/Resources", folder, feed);
    DemoOutput fromArchive = playDemo(MERRIVALE_PACKAGE_ZIP, folder, feed);
    ASSERT_EQ(fromFolder.exitCode, desktop::kExitOk) << fromFolder.say;
    ASSERT_EQ(fromArchive.exitCode, desktop::kExitOk) << fromArchive.say;

    // Two empty logs would compare equal, so a minimum length is required first. The size check
    // after it keeps the indexing below in range.
    ASSERT_GT(fromFolder.events.size(), 100u);
    ASSERT_EQ(fromArchive.events.size(), fromFolder.events.size());
    for (std::size_t i = 0; i < fromFolder.events.size(); ++i)
        ASSERT_EQ(fromArchive.events[i], fromFolder.events[i]) << "line " << i + 1;
    // A resource missing from both sources would leave the logs equal, so it is looked for
    // separately. One log is enough, since the two have just been found identical.
    for (const std::string& line : fromArchive.events)
        EXPECT_EQ(line.find("\"type\":\"missing\""), std::string::npos) << line;

    ASSERT_GE(fromFolder.screenshots.size(), 5u);
    ASSERT_EQ(fromArchive.screenshots.size(), fromFolder.screenshots.size());
    for (const auto& [name, bytes] : fromFolder.screenshots) {
        SCOPED_TRACE(name);
        // The check comes before operator[], which would insert an empty entry for an unknown
        // name. With equal counts, finding each name also proves that the archive run has no extra
        // picture.
        ASSERT_TRUE(fromArchive.screenshots.count(name));
        engine::DecodedImage a = decode(bytes), b = decode(fromArchive.screenshots[name]);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel buffers.
        EXPECT_TRUE(a.rgba == b.rgba) << "a pixel differs";
    }
}

}  // namespace

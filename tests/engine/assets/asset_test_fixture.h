#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

// A committed picture of tests/fixtures/images.
std::vector<std::uint8_t> imageFixture(const std::string& name);
// The offset of the first marker (0xff, code) of a JPEG; a test failure when it has none.
std::size_t jpegMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code);
// A baseline JPEG with its frame header changed to claim another size.
std::vector<std::uint8_t> jpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                       std::uint16_t height);

// Each test gets a fresh temporary folder holding the resources root ("res/") and the writable
// directory ("writable/"), empty caches, and a record of log lines and missing-asset reports.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the resources root (folders created); returns its full path.
    std::string writeResource(const std::string& name, const std::string& content);
    // A w x h PNG whose pixel (x, y) is (x, y, 200, 255).
    std::string writePng(const std::string& name, int width, int height);
    // The committed 17 x 9 JPEG fixture, copied under the resources root.
    std::string copyJpegFixture(const std::string& name);

    // Log lines that contain `text`.
    int logLinesContaining(const std::string& text) const;
    // Runs the drawing thread's completions until `done` holds or a generous deadline passes.
    bool drainUntil(const std::function<bool()>& done);

    std::string folder_;
    std::string resources_;
    std::string writable_;
    std::vector<std::string> logLines_;
    std::vector<std::pair<std::string, std::string>> missing_;

private:
    int listener_ = 0;
};

}  // namespace engine::testing

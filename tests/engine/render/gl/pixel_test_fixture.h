#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"
#include "engine/assets/texture.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace engine::testing {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// An RGBA picture being painted, rows top to bottom.
struct Picture {
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void set(int x, int y, Color4B c);
    void fill(int x, int y, int w, int h, Color4B c);
    // A w x h picture at (x, y) whose quarters are red (top left), green (top right), blue (bottom
    // left) and yellow (bottom right), so any mirroring or turning shows.
    void quarters(int x, int y, int w, int h);
    RefPtr<Texture> texture(const std::string& name) const;
    DecodedImage image() const { return {width, height, rgba}; }
    int width, height;
    std::vector<std::uint8_t> rgba;
};

// The colour of `quarters` at a pixel of a w x h picture.
Color4B quarterColor(int x, int y, int w, int h);

// The pixel of a frame that shows design point `p` (the design canvas is stretched onto the frame).
Color4B pixelAt(const DecodedImage& frame, Point p);

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 2);

// A scene with one layer drawn by an offscreen renderer of the design size (1280 x 768, so one
// design point is one pixel), a scratch folder, packaged fonts from the real resources, and the
// log kept. A test is skipped when this machine cannot make any OpenGL ES context.
class PixelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)makes the offscreen renderer at a framebuffer size; skips the test when it cannot.
    void start(int width, int height);
    DecodedImage render() { return offscreen_->render(scene_.get()); }
    int logLinesContaining(const std::string& text) const;

    std::unique_ptr<OffscreenRenderer> offscreen_;
    RefPtr<Scene> scene_;
    Layer* layer_ = nullptr;
    std::string folder_;
    std::vector<std::string> logLines_;

private:
    int listener_ = 0;
};

}  // namespace engine::testing

#pragma once

#include <memory>

#include "engine/base/geometry.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "platform/desktop/frame_capture.h"

namespace desktop {

// Screenshots without a display: the running scene drawn by an offscreen GL renderer of the run's
// screen size (SDL's offscreen video on EGL, Mesa's software rasteriser without a GPU). Making one
// starts SDL's offscreen video for the rest of the process, so it cannot open a window after.
class OffscreenCapture : public FrameCapture {
public:
    // Null, after one log line, when this machine gives no OpenGL ES context.
    static std::unique_ptr<OffscreenCapture> create(engine::Size screenPixels);
    bool capture(const std::string& pngPath) override;
    engine::DecodedImage picture() override;

private:
    explicit OffscreenCapture(std::unique_ptr<engine::OffscreenRenderer> offscreen)
        : offscreen_(std::move(offscreen)) {}
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

}  // namespace desktop

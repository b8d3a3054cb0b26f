/*
 * Puts one off-screen GL renderer behind the frame-capture interface: create() makes it once, or
 * gives null, and both ways of taking a picture draw through it.
 */
#include "platform/desktop/display/offscreen_capture.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/director.h"

namespace desktop {

std::unique_ptr<OffscreenCapture> OffscreenCapture::create(engine::Size screenPixels) {
    // Rounded rather than cut: a width of 1279.9 gives 1280 pixels, where a plain cast gives 1279.
    auto offscreen = engine::OffscreenRenderer::create(static_cast<int>(std::lround(screenPixels.width)),
                                                       static_cast<int>(std::lround(screenPixels.height)));
    if (!offscreen) {
        engine::log("screenshots: no offscreen renderer on this machine; screenshot lines are skipped");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<OffscreenCapture>(new OffscreenCapture(std::move(offscreen)));
}

bool OffscreenCapture::capture(const std::string& pngPath) {
    return offscreen_->capture(pngPath);
}

engine::DecodedImage OffscreenCapture::picture() {
    return offscreen_->render(engine::Director::shared().runningScene());
}

}  // namespace desktop

/*
 * Fills both hooks of DisplayBackends, so runDesktop(), given the result, reaches the offscreen
 * capture and the window only through std::function.
 */
#include "platform/desktop/display/display_backends.h"

#include "platform/desktop/display/offscreen_capture.h"
#include "platform/desktop/display/window.h"

namespace desktop {

DisplayBackends displayBackends() {
    DisplayBackends backends;
    backends.makeCapture = [](engine::Size screenPixels) -> std::unique_ptr<FrameCapture> {
        return OffscreenCapture::create(screenPixels);
    };
    backends.runWindow = runWindow;
    return backends;
}

}  // namespace desktop

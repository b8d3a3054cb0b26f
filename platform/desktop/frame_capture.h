#pragma once

#include <string>

#include "engine/assets/image_decoder.h"

namespace desktop {

// Renders the current frame of the running scene, at the run's screen size, into a PNG file. The
// desktop renderer provides one; a build or a run without it has none and scripted screenshots
// are skipped.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // Writes the picture to `pngPath` (its folder exists). False, after one log line saying why,
    // when it could not.
    virtual bool capture(const std::string& pngPath) = 0;
    // The current frame's pixels, rows top to bottom.
    virtual engine::DecodedImage picture() = 0;
};

}  // namespace desktop

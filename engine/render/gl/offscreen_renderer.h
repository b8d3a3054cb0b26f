#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"

namespace engine {

// Pictures of frames without a display: an offscreen context of a screen size with a GL renderer
// on it. Install `renderer()` on the director to draw every frame, or leave it off and `capture`
// only the frames wanted.
class OffscreenRenderer {
public:
    // Null, after one log line, when no context or renderer can be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    GlRenderer& renderer() { return *renderer_; }
    OffscreenContext& context() { return *context_; }
    // Draws a scene (none: just the black background) and reads the pixels back, rows top to bottom.
    DecodedImage render(const Scene* scene);
    // Draws the director's running scene and writes it to a PNG file of the screen size; false after
    // one log line when the file cannot be written.
    bool capture(const std::string& pngPath);

private:
    OffscreenRenderer() = default;
    std::unique_ptr<OffscreenContext> context_;  // outlives the renderer
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine

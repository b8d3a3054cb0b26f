/*
 * Builds a GL context and then a renderer on it, in that order because the renderer needs a
 * current context, and turns scenes into pixels or PNG files.
 */
#include "engine/render/gl/offscreen_renderer.h"

#include "engine/render/png_writer.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    std::unique_ptr<OffscreenRenderer> self(new OffscreenRenderer);
    self->context_ = OffscreenContext::create(width, height);
    if (!self->context_) return nullptr;
    self->renderer_ = GlRenderer::create(width, height);
    if (!self->renderer_) return nullptr;
    return self;
}

DecodedImage OffscreenRenderer::render(const Scene* scene) {
    // Another context may have been made current since the last picture, and both calls below work
    // on whichever is current.
    context_->makeCurrent();
    renderer_->drawScene(scene);
    return renderer_->readPixels();
}

bool OffscreenRenderer::capture(const std::string& pngPath) {
    return writePng(pngPath, render(Director::shared().runningScene()));
}

}  // namespace engine

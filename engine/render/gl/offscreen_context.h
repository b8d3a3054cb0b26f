#pragma once

#include <memory>

struct SDL_Window;

namespace engine {

// An OpenGL ES 2.0 context that needs no display: SDL's offscreen video driver on EGL, which falls
// back to Mesa's software rasteriser when there is no GPU. It chooses that driver itself, whatever
// the environment says, and draws into a hidden framebuffer of a fixed pixel size. The first
// context starts SDL's video on that driver for the rest of the process, so a process that makes
// one cannot open an SDL window as well.
class OffscreenContext {
public:
    // Null, after one log line with SDL's reason, when no EGL device can give such a context.
    static std::unique_ptr<OffscreenContext> create(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void makeCurrent();

private:
    OffscreenContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine

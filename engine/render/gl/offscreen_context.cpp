#include "engine/render/gl/offscreen_context.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/base/log.h"

namespace engine {
namespace {

// Starts SDL's offscreen video and loads the GL library, once for the process: both stay until it
// exits. Unloading would make Mesa tear its driver down, which frees it only in part, and keeping
// them makes every later context quick. Empty on success, else why it failed.
std::string startOffscreenVideo() {
    static bool libraryLoaded = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Headless runs must not depend on the environment: the offscreen driver (EGL, no display),
        // and SDL leaves the process's signals alone.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started != 0) return std::string("SDL's offscreen video does not start: ") + SDL_GetError();
    } else if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
        return std::string("SDL's video already runs on the ") + SDL_GetCurrentVideoDriver() + " driver";
    }
    if (!libraryLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string("no EGL library loads: ") + SDL_GetError();
        libraryLoaded = true;
    }
    return {};
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("offscreen context: bad size %d x %d", width, height);
        return nullptr;
    }
    std::string failure = startOffscreenVideo();
    if (!failure.empty()) {
        log("offscreen context: %s", failure.c_str());
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> self(new OffscreenContext);
    self->width_ = width;
    self->height_ = height;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    self->window_ = SDL_CreateWindow("merrivale", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (self->window_) self->context_ = SDL_GL_CreateContext(self->window_);
    if (!self->context_) {
        log("offscreen context: no EGL device gives an OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    self->makeCurrent();
    return self;
}

OffscreenContext::~OffscreenContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void OffscreenContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace engine

#include "engine/render/gl/gl_textures.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <mutex>

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// The live instance, reached from the textures' delete hook, which may run on any thread.
std::mutex hookLock;
GlTextures* live = nullptr;

}  // namespace

GlTextures* GlTextures::create() {
    std::lock_guard<std::mutex> lock(hookLock);
    if (live) {
        log("renderer: only one GL renderer can own the textures at a time");
        return nullptr;
    }
    live = new GlTextures;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &live->maxSize_);
    Texture::setDeleteHook(textureDied);
    return live;
}

GlTextures::~GlTextures() {
    std::lock_guard<std::mutex> lock(hookLock);
    Texture::setDeleteHook(nullptr);
    live = nullptr;
    for (auto& [handle, texture] : uploaded_) {
        texture->setGpuHandle(0);
        dropped_.push_back(handle);
    }
    if (!dropped_.empty()) glDeleteTextures(static_cast<GLsizei>(dropped_.size()), dropped_.data());
}

void GlTextures::textureDied(unsigned handle) {
    std::lock_guard<std::mutex> lock(hookLock);
    if (!live || live->uploaded_.erase(handle) == 0) return;
    live->dropped_.push_back(handle);
}

void GlTextures::deleteDropped() {
    std::vector<unsigned> handles;
    {
        std::lock_guard<std::mutex> lock(hookLock);
        handles.swap(dropped_);
    }
    if (!handles.empty()) glDeleteTextures(static_cast<GLsizei>(handles.size()), handles.data());
}

std::size_t GlTextures::count() const {
    std::lock_guard<std::mutex> lock(hookLock);
    return uploaded_.size();
}

bool GlTextures::bind(Texture& texture) {
    unsigned handle = texture.gpuHandle();
    if (handle == 0) handle = upload(texture);
    if (handle == 0) return false;
    glBindTexture(GL_TEXTURE_2D, handle);
    return true;
}

bool GlTextures::fits(const Texture& texture) const {
    return texture.pixelWidth() <= maxSize_ && texture.pixelHeight() <= maxSize_;
}

bool GlTextures::uploadDecoded(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool uploadedOne = false;
    for (Texture* texture : TextureCache::shared().decodedTextures()) {
        if (texture->gpuHandle() != 0 || !fits(*texture)) continue;
        if (uploadedOne && std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds)
            return false;
        upload(*texture);
        uploadedOne = true;
    }
    return true;
}

unsigned GlTextures::upload(Texture& texture) {
    int w = texture.pixelWidth(), h = texture.pixelHeight();
    if (!texture.restorePixels()) return 0;
    if (w <= 0 || h <= 0 ||
        texture.pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return 0;
    if (w > maxSize_ || h > maxSize_) {
        if (tooLarge_.insert(texture.path()).second)
            log("renderer: %s is %d x %d, larger than the GPU's %d pixels; not drawn", texture.path().c_str(),
                w, h, maxSize_);
        return 0;
    }
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    texture.setGpuHandle(handle);
    // The GPU holds the picture now; a texture read from a file reads it again if it must.
    texture.releasePixels();
    std::lock_guard<std::mutex> lock(hookLock);
    uploaded_[handle] = &texture;
    return handle;
}

}  // namespace engine

/*
 * Moves texture pixels into GL textures by two routes: whole, when bind meets a texture with no
 * copy, or in strips ahead of drawing, within a time budget. Both routes end in adopt, which gives
 * the texture its handle, lets its pixels go and records it in uploaded_. A texture may die on a
 * thread without the GL context, so the hook only moves its handle to dropped_, and deleteDropped
 * frees it later. One mutex guards the live pointer, uploaded_ and dropped_.
 */
#include "engine/render/gl/gl_textures.h"

#include <GLES2/gl2.h>

#include <algorithm>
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

// The check and the assignment happen under one lock, so two threads cannot both find the place
// free. The context must already be current, because the size limit is asked of GL here.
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
    // The hook goes before partial_ lets its texture go: if that texture died with the hook still
    // set, textureDied would try to take the mutex this thread already holds.
    Texture::setDeleteHook(nullptr);
    live = nullptr;
    if (partial_.texture) dropped_.push_back(partial_.handle);
    partial_ = {};
    for (auto& [handle, texture] : uploaded_) {
        texture->setGpuHandle(0);
        dropped_.push_back(handle);
    }
    if (!dropped_.empty()) glDeleteTextures(static_cast<GLsizei>(dropped_.size()), dropped_.data());
}

// Makes no GL call, since the dying thread may not have the context. A handle missing from
// uploaded_ is ignored, so a copy is queued at most once.
void GlTextures::textureDied(unsigned handle) {
    std::lock_guard<std::mutex> lock(hookLock);
    if (!live || live->uploaded_.erase(handle) == 0) return;
    live->dropped_.push_back(handle);
}

void GlTextures::deleteDropped() {
    std::vector<unsigned> handles;
    {
        std::lock_guard<std::mutex> lock(hookLock);
        // Swapping the list out keeps the lock short: the GL call then runs without blocking
        // threads whose textures are dying.
        handles.swap(dropped_);
    }
    if (!handles.empty()) glDeleteTextures(static_cast<GLsizei>(handles.size()), handles.data());
}

std::size_t GlTextures::count() const {
    std::lock_guard<std::mutex> lock(hookLock);
    return uploaded_.size();
}

bool GlTextures::bind(Texture& texture) {
    // Drawn before its upload in strips is done: the rest goes now.
    if (partial_.texture.get() == &texture) continuePartial(Clock::time_point::max());
    unsigned handle = texture.gpuHandle();
    // Zero means there is no complete copy, which includes a strip upload just abandoned because
    // its pixels had gone.
    if (handle == 0) handle = upload(texture);
    if (handle == 0) return false;
    glBindTexture(GL_TEXTURE_2D, handle);
    return true;
}

bool GlTextures::fits(const Texture& texture) const {
    return texture.pixelWidth() <= maxSize_ && texture.pixelHeight() <= maxSize_;
}

bool GlTextures::uploadDecoded(double budgetSeconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(budgetSeconds));
    // A picture left unfinished by the last call comes first, as there is room for only one
    // partial upload.
    if (partial_.texture && !continuePartial(deadline)) return false;
    for (Texture* texture : TextureCache::shared().decodedTextures()) {
        // Oversized pictures are passed over silently here; upload logs them if they are drawn.
        if (texture->gpuHandle() != 0 || !fits(*texture)) continue;
        if (Clock::now() >= deadline) return false;
        partial_ = {texture, newTexture(), 0};
        // The null data pointer only reserves storage of the full size; continuePartial fills it
        // strip by strip.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->pixelWidth(), texture->pixelHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // On false the unfinished picture stays in partial_, and the next call or a bind resumes
        // it at nextRow.
        if (!continuePartial(deadline)) return false;
    }
    return true;
}

// Needs partial_.texture to be set. True means that partial_ is free again, either because the
// copy is complete or because it was abandoned.
bool GlTextures::continuePartial(Clock::time_point deadline) {
    Texture& texture = *partial_.texture;
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        // Its pixels went meanwhile (a picture saved again): it is uploaded whole when drawn.
        glDeleteTextures(1, &partial_.handle);
        partial_ = {};
        return true;
    }
    // Strips of about a megabyte, so a large picture spreads over frames.
    const int stripRows = std::max(1, (1 << 20) / (w * 4));
    glBindTexture(GL_TEXTURE_2D, partial_.handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The deadline is tested after the copy, so a call that starts late still moves the picture on
    // by one strip.
    do {
        const int rows = std::min(stripRows, h - partial_.nextRow);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, partial_.nextRow, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data() + static_cast<std::size_t>(partial_.nextRow) * w * 4);
        partial_.nextRow += rows;
    } while (partial_.nextRow < h && Clock::now() < deadline);
    if (partial_.nextRow < h) return false;
    adopt(texture, partial_.handle);
    partial_ = {};
    return true;
}

unsigned GlTextures::newTexture() {
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return handle;
}

// Runs only once the GL texture holds the whole picture. Until then the texture's own handle stays
// 0, so bind cannot mistake a half-filled copy for a finished one.
void GlTextures::adopt(Texture& texture, unsigned handle) {
    texture.setGpuHandle(handle);
    // The GPU holds the picture now; a texture read from a file reads it again if it must.
    texture.releasePixels();
    std::lock_guard<std::mutex> lock(hookLock);
    uploaded_[handle] = &texture;
}

// Returns 0 when there is nothing to draw with: the pixels cannot be restored, their count does
// not match the size, or the GPU's limit is exceeded. On success the new texture is left bound.
unsigned GlTextures::upload(Texture& texture) {
    int w = texture.pixelWidth(), h = texture.pixelHeight();
    if (!texture.restorePixels()) return 0;
    if (w <= 0 || h <= 0 ||
        texture.pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return 0;
    if (w > maxSize_ || h > maxSize_) {
        // The insert succeeds only the first time a path is seen, which keeps a picture drawn
        // every frame from filling the log.
        if (tooLarge_.insert(texture.path()).second)
            log("renderer: %s is %d x %d, larger than the GPU's %d pixels; not drawn", texture.path().c_str(),
                w, h, maxSize_);
        return 0;
    }
    unsigned handle = newTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    adopt(texture, handle);
    return handle;
}

}  // namespace engine

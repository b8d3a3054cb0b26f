/*
 * Keeps the GPU copies of textures, each one GL texture or a grid of tiles, filed under the handle
 * of its first tile. Decoded pictures are copied ahead of use by uploadDecoded(), in strips and
 * within a time budget, with partial_ remembering where it stopped; tilesOf() completes or makes
 * the copy of a picture that is drawn sooner. Both ways end in adopt(). The delete hook only
 * queues handles under hookLock, and deleteDropped() later deletes them where the GL context is
 * current.
 */
#include "engine/render/gl/gl_textures.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// The live instance, reached from the textures' delete hook, which may run on any thread.
std::mutex hookLock;
// Read and written under hookLock; null when no instance exists.
GlTextures* live = nullptr;

// The smallest texture side a GLES 2 GPU may hold.
constexpr int kSmallestGpuSide = 64;

// Four bytes a pixel. The sides are widened before multiplying, so a large picture does not
// overflow int.
std::size_t pictureBytes(const Texture& texture) {
    return static_cast<std::size_t>(texture.pixelWidth()) * static_cast<std::size_t>(texture.pixelHeight()) *
           4;
}

}  // namespace

GlTextures* GlTextures::create() {
    std::lock_guard<std::mutex> lock(hookLock);
    if (live) {
        log("renderer: only one GL renderer can own the textures at a time");
        return nullptr;
    }
    live = new GlTextures;
    // Stays 0 if the query yields nothing; limitTextureSide() then raises it to the smallest side.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    live->limitTextureSide(maxSize);
    Texture::setDeleteHook(textureDied);
    return live;
}

GlTextures::~GlTextures() {
    std::lock_guard<std::mutex> lock(hookLock);
    // The hook goes before abandon(), which lets go of a texture: a hook run from here would try
    // to take hookLock a second time.
    Texture::setDeleteHook(nullptr);
    live = nullptr;
    abandon(partial_);
    for (auto& [first, copy] : uploaded_) {
        // These textures outlive their GPU copies. With the handle back at 0 they count as not
        // uploaded, so a later renderer makes new copies.
        copy.texture->setGpuHandle(0);
        for (const GlTile& tile : copy.tiles) dropped_.push_back(tile.handle);
    }
    if (!dropped_.empty()) glDeleteTextures(static_cast<GLsizei>(dropped_.size()), dropped_.data());
}

// Limits only go down: after 1024, a call with 2048 changes nothing. Copies already made keep
// their tiles, as only plan() reads these values.
void GlTextures::limitTextureSide(int side) {
    side = std::max(side, kSmallestGpuSide);
    largestWhole_ = std::min(largestWhole_, side);
    tileSide_ = std::min(tileSide_, side);
}

void GlTextures::textureDied(unsigned handle) {
    std::lock_guard<std::mutex> lock(hookLock);
    // The hook may have been waiting for the lock while the instance was destroyed.
    if (!live) return;
    auto found = live->uploaded_.find(handle);
    // A handle that is not a key here has no copy to drop.
    if (found == live->uploaded_.end()) return;
    for (const GlTile& tile : found->second.tiles) live->dropped_.push_back(tile.handle);
    live->uploaded_.erase(found);
}

void GlTextures::deleteDropped() {
    std::vector<unsigned> handles;
    {
        std::lock_guard<std::mutex> lock(hookLock);
        // Swapped out so that the GL call runs without the lock, and threads letting go of
        // textures do not wait for it.
        handles.swap(dropped_);
    }
    if (!handles.empty()) glDeleteTextures(static_cast<GLsizei>(handles.size()), handles.data());
}

std::size_t GlTextures::count() const {
    std::lock_guard<std::mutex> lock(hookLock);
    return uploaded_.size();
}

const std::vector<GlTile>* GlTextures::tilesOf(Texture& texture) {
    // Drawn before its upload in strips is done: the rest goes now.
    if (partial_.texture.get() == &texture) copyStrips(partial_, Clock::time_point::max());
    // A handle of 0 means no GPU copy yet, so the whole picture is uploaded now, however long it
    // takes.
    if (texture.gpuHandle() == 0 && upload(texture) == 0) return nullptr;
    // The entry stays while the texture lives, which it does while it is drawn.
    std::lock_guard<std::mutex> lock(hookLock);
    auto found = uploaded_.find(texture.gpuHandle());
    // Points into the map's entry, so it must not be kept beyond the texture's life.
    return found == uploaded_.end() ? nullptr : &found->second.tiles;
}

std::vector<GlTextures::TilePlan> GlTextures::plan(int width, int height) const {
    if (width <= largestWhole_ && height <= largestWhole_) return {TilePlan{GlTile{}, {0, 0, width, height}}};
    // Each tile draws `part` pixels a side and stores a pixel more on each side that has a neighbour.
    const int part = tileSide_ - 2;
    std::vector<TilePlan> plans;
    // With tileSide_ 64, `part` is 62, and a picture 150 wide gets tiles drawing from x 0, 62 and
    // 124. They store 63 pixels from 0, 64 from 61 and 27 from 123.
    for (int y = 0; y < height; y += part) {
        for (int x = 0; x < width; x += part) {
            const int right = std::min(width, x + part), bottom = std::min(height, y + part);
            // The extra pixels let linear filtering at a seam read the neighbour's real colour
            // instead of repeating the tile's own edge.
            PixelBox stored;
            stored.x = std::max(0, x - 1);
            stored.y = std::max(0, y - 1);
            stored.width = std::min(width, right + 1) - stored.x;
            stored.height = std::min(height, bottom + 1) - stored.y;
            const auto w = static_cast<float>(width), h = static_cast<float>(height);
            GlTile tile;
            tile.u0 = static_cast<float>(x) / w;
            tile.u1 = static_cast<float>(right) / w;
            tile.v0 = static_cast<float>(y) / h;
            tile.v1 = static_cast<float>(bottom) / h;
            // A picture coordinate u lies at (u - originU) * scaleU in the stored tile. For the
            // tile at x 62 above, u0 gives (62 - 61) / 64, one pixel in, just past the border.
            tile.originU = static_cast<float>(stored.x) / w;
            tile.originV = static_cast<float>(stored.y) / h;
            tile.scaleU = w / static_cast<float>(stored.width);
            tile.scaleV = h / static_cast<float>(stored.height);
            plans.push_back({tile, stored});
        }
    }
    return plans;
}

bool GlTextures::uploadDecoded(double budgetSeconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(budgetSeconds));
    // The picture left unfinished last time goes first, as partial_ has room for only one. False
    // means that work is left for another call.
    if (partial_.texture && !copyStrips(partial_, deadline)) return false;
    for (Texture* texture : TextureCache::shared().decodedTextures()) {
        if (texture->gpuHandle() != 0) continue;
        if (Clock::now() >= deadline) return false;
        // partial_ keeps a reference, so the texture cannot die between the calls that copy its
        // strips.
        partial_ = {texture, plan(texture->pixelWidth(), texture->pixelHeight()), 0, 0};
        if (!copyStrips(partial_, deadline)) return false;
    }
    return true;
}

// Returns false only when time ran out with rows left, and true when the picture is done or given
// up. Unless it is given up, a call copies at least one strip even past the deadline, so repeated
// calls always get to the end.
bool GlTextures::copyStrips(PartialUpload& upload, Clock::time_point deadline) {
    Texture& texture = *upload.texture;
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (pixels.size() != pictureBytes(texture)) {
        // Its pixels went meanwhile (a picture saved again): it is uploaded whole when drawn.
        abandon(upload);
        return true;
    }
    const int width = texture.pixelWidth();
    // Strips of about a megabyte, so a large picture spreads over frames.
    bool started = false;
    while (upload.tile < upload.plans.size()) {
        TilePlan& current = upload.plans[upload.tile];
        const PixelBox& box = current.stored;
        if (current.tile.handle == 0) {
            // A new tile's storage is the costly part of its upload: it starts a frame's work, or
            // waits for the next frame once this one's time is spent.
            if (started && Clock::now() >= deadline) return false;
            current.tile.handle = newTexture(box.width, box.height);
        } else {
            // copyRows() writes to the bound texture, and other textures may have been bound since
            // the last strip.
            glBindTexture(GL_TEXTURE_2D, current.tile.handle);
        }
        // A box 1024 wide takes 4096 bytes a row, so 256 rows a strip. The lower bound of one row
        // keeps the loop moving for very wide boxes.
        const int stripRows = std::max(1, (1 << 20) / (box.width * 4));
        do {
            const int rows = std::min(stripRows, box.height - upload.nextRow);
            copyRows(pixels, width, box, upload.nextRow, rows);
            upload.nextRow += rows;
            started = true;
        } while (upload.nextRow < box.height && Clock::now() < deadline);
        // nextRow and the tile's handle stay in `upload`, so the next call goes on from this row.
        if (upload.nextRow < box.height) return false;
        ++upload.tile;
        upload.nextRow = 0;
    }
    // Must come before the reset below, which empties the plans and lets go of the texture.
    adopt(texture, upload.plans);
    upload = {};
    return true;
}

// For an upload that adopt() has not taken over: no entry in uploaded_ lists these handles, so
// they are deleted here. Tiles not yet begun have handle 0.
void GlTextures::abandon(PartialUpload& upload) {
    std::vector<unsigned> made;
    for (const TilePlan& plan : upload.plans)
        if (plan.tile.handle) made.push_back(plan.tile.handle);
    if (!made.empty()) glDeleteTextures(static_cast<GLsizei>(made.size()), made.data());
    upload = {};
}

// Leaves the new texture bound, which copyStrips() relies on for its first strip.
unsigned GlTextures::newTexture(int width, int height) {
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES 2 samples a texture whose sides are not powers of two only with clamped edges and no
    // mipmaps; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null reserves storage without filling it; the contents are undefined until the strips have
    // covered every row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return handle;
}

void GlTextures::copyRows(const std::vector<std::uint8_t>& pixels, int pictureWidth, const PixelBox& stored,
                          int firstRow, int rows) {
    const std::size_t rowBytes = static_cast<std::size_t>(stored.width) * 4;
    // Rows count within the stored box. In a picture 150 wide, row 2 of a box at (61, 61) starts
    // at pixel (61 + 2) * 150 + 61 = 9511, byte 38044.
    const std::uint8_t* source =
        pixels.data() + (static_cast<std::size_t>(stored.y + firstRow) * pictureWidth + stored.x) * 4;
    if (stored.width != pictureWidth) {
        // GLES 2 reads rows only as long as the texture's: a tile's are gathered first.
        rowScratch_.resize(rowBytes * rows);
        for (int r = 0; r < rows; ++r)
            std::memcpy(rowScratch_.data() + r * rowBytes,
                        source + static_cast<std::size_t>(r) * pictureWidth * 4, rowBytes);
        source = rowScratch_.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, stored.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, source);
}

void GlTextures::adopt(Texture& texture, const std::vector<TilePlan>& plans) {
    std::vector<GlTile> tiles;
    for (const TilePlan& plan : plans) tiles.push_back(plan.tile);
    // The first tile's handle stands for the whole picture: the texture carries it, and
    // textureDied() finds all the tiles by it.
    const unsigned first = tiles.front().handle;
    texture.setGpuHandle(first);
    // The GPU holds the picture now; a texture read from a file reads it again if it must.
    texture.releasePixels();
    std::lock_guard<std::mutex> lock(hookLock);
    // A plain pointer that does not keep the texture alive; textureDied() removes the entry when
    // the texture goes.
    uploaded_[first] = {&texture, std::move(tiles)};
}

// Returns 0 when the pixels cannot be restored, a side is not positive, or copyStrips() gives up
// because the pixel count does not fit the size.
unsigned GlTextures::upload(Texture& texture) {
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    if (!texture.restorePixels()) return 0;
    if (w <= 0 || h <= 0) return 0;
    PartialUpload whole{&texture, plan(w, h), 0, 0};
    // Without a deadline nothing is left half done, so the local `whole` can be dropped
    // afterwards.
    copyStrips(whole, Clock::time_point::max());
    return texture.gpuHandle();
}

}  // namespace engine

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/render/gl/texture_tiles.h"

namespace engine {

// The GPU copies of engine textures. A texture is uploaded the first time it is drawn, or before
// that within a frame's upload budget, a strip at a time. A picture with a side over 2048 pixels
// (or over what the GPU holds) is a grid of tiles of at most 1024 pixels a side: a GPU that holds
// less than the picture can still draw it, and allocating one tile's storage costs a frame far less
// than allocating a 4096-pixel texture's 64 MiB at once. When a texture dies (the texture cache
// drops it, a label's text changes), its delete hook queues its GL textures and `deleteDropped`
// deletes them on the drawing thread, with the context current. Only one instance may exist at a
// time, since the hook is one for all textures. Every call but the hook needs the GL context current.
class GlTextures {
public:
    // Null, after one log line, while another instance exists.
    static GlTextures* create();
    // Deletes every copy and clears the textures' handles, so a later renderer uploads them again.
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The texture's GPU copy, uploaded first when it has none (or the rest of it, when its upload
    // in strips is under way): one tile, or a picture's tiles row by row. Null (the texture is
    // skipped) when its pixels cannot be uploaded.
    const std::vector<GlTile>* tilesOf(Texture& texture);
    // Uploads the texture cache's decoded textures that have no copy yet, for about `budgetSeconds`
    // (at least one strip); true when none is left.
    bool uploadDecoded(double budgetSeconds);
    // Deletes the copies of the textures that died since the last call.
    void deleteDropped();
    // Textures with a copy now.
    std::size_t count() const;
    // Takes the GPU to hold textures of at most `side` pixels a side, as a smaller device's does
    // (when that is less than this one's); copies made from now on are tiled accordingly.
    void limitTextureSide(int side);

private:
    GlTextures() = default;
    static void textureDied(unsigned handle);
    using Clock = std::chrono::steady_clock;

    // Pixels of a picture, from (x, y), in picture pixels.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // A tile to be made: the part of the picture it draws and the pixels it stores (the part and
    // its border).
    struct TilePlan {
        GlTile tile;
        PixelBox stored;
    };
    // How a picture of that size is cut into tiles: one, or a grid, row by row.
    std::vector<TilePlan> plan(int width, int height) const;
    // Uploads the texture whole, now.
    unsigned upload(Texture& texture);
    // A new GL texture of that size, bound, with its sampling set and its storage allocated.
    static unsigned newTexture(int width, int height);
    // Copies `rows` rows of the stored box, from its row `firstRow`, into the bound texture.
    void copyRows(const std::vector<std::uint8_t>& pixels, int pictureWidth, const PixelBox& stored,
                  int firstRow, int rows);
    // The texture's copy is complete.
    void adopt(Texture& texture, const std::vector<TilePlan>& plans);

    // A picture being uploaded a strip at a time; the budgeted one is held over frames until it is
    // complete. Its tiles are made one by one, each begun only while the frame's upload time lasts.
    struct PartialUpload {
        RefPtr<Texture> texture;
        std::vector<TilePlan> plans;
        std::size_t tile = 0;  // the tile being copied, made already; those before it are complete
        int nextRow = 0;       // of that tile's stored box
    };
    PartialUpload partial_;
    // Copies strips of the upload until it is complete (true: the texture has its copy) or the
    // deadline has passed; at least one strip a call.
    bool copyStrips(PartialUpload& upload, Clock::time_point deadline);
    // Deletes the upload's tiles made so far and forgets it.
    static void abandon(PartialUpload& upload);

    struct Copy {
        Texture* texture;
        std::vector<GlTile> tiles;
    };
    std::map<unsigned, Copy> uploaded_;  // by the first tile's GL name; guarded by the hook's lock
    std::vector<unsigned> dropped_;      // guarded by the hook's lock
    int largestWhole_ = 2048;            // a picture with a side over this is tiled
    int tileSide_ = 1024;
    std::vector<std::uint8_t> rowScratch_;  // a tile's rows, gathered from the picture's wider rows
};

}  // namespace engine

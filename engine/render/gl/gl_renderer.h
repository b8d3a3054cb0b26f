#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/image_decoder.h"
#include "engine/core/director.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/gl/texture_tiles.h"

namespace engine {

class GlTextures;

// Draws the director's scene with OpenGL ES 2.0 into the current context's framebuffer: the
// design canvas (the director's window size) stretched onto the framebuffer's pixels on each axis
// (exact fit), cleared to black, then the scene's quads in the order its draw list gives them, with
// straight-alpha blending (additive for particles that ask for it). Each batch of the draw list is
// one draw call, so a batch node is one, but for a picture too large to be one GL texture: its
// quads are cut along its tiles' seams and drawn a tile at a time, still in their order. Creating
// the renderer also gives labels the bundled fonts' metrics. Every call needs the GL context
// current; destroy the renderer before its context.
class GlRenderer : public FrameRenderer {
public:
    // Null, after one log line, when the shaders do not build or another renderer is alive.
    static std::unique_ptr<GlRenderer> create(int framebufferWidth, int framebufferHeight);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The framebuffer's size in pixels (a resized window).
    void setFramebufferSize(int width, int height);
    int framebufferWidth() const { return width_; }
    int framebufferHeight() const { return height_; }

    void drawScene(const Scene* scene) override;

    // One a batch of the last frame's draw list (however many tiles its picture has).
    int drawCalls() const override { return static_cast<int>(list_.drawCalls()); }
    bool uploadTextures(double budgetSeconds) override;
    // Textures with a GPU copy now.
    std::size_t uploadedTextures() const;
    // Draws as a GPU holding textures of at most `side` pixels a side would (when that is less than
    // this one's): pictures uploaded from now on are tiled accordingly.
    void limitTextureSide(int side);

    // The framebuffer's pixels as drawn so far, RGBA, rows top to bottom.
    DecodedImage readPixels() const;

private:
    GlRenderer() = default;
    bool init(int width, int height);
    // A draw call: quads of the vertex buffer with one GL texture.
    struct Draw {
        unsigned texture;
        BlendMode blend;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };
    // The frame's draw calls, from the draw list's batches; the pieces of quads cut along a tiled
    // picture's seams go to `pieces_`, which follow the list's own quads in the vertex buffer.
    void planDraws();
    void planTiledBatch(const DrawBatch& batch, const std::vector<GlTile>& tiles);
    void draw(const Draw& call);

    std::unique_ptr<GlTextures> textures_;
    DrawListBuilder builder_;
    DrawList list_;
    std::vector<Draw> draws_;
    std::vector<Vertex> pieces_;
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexedQuads_ = 0;
    int positionAttribute_ = -1, texCoordAttribute_ = -1, colorAttribute_ = -1;
    int canvasUniform_ = -1;
    int width_ = 0, height_ = 0;
};

}  // namespace engine

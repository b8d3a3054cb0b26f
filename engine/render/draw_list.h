#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/base/geometry.h"

namespace engine {

enum class BlendMode { Alpha, Additive };

// A corner of a quad: its position in design points, its texture coordinate (0 ... 1, v = 0 at
// the image's top row) and the colour the texture is multiplied by (straight alpha).
struct Vertex {
    float x, y;
    float u, v;
    Color4B color;
};

// The texture coordinates of a quad's corners.
struct QuadTexCoords {
    Point bottomLeft, bottomRight, topLeft, topRight;
};

// Quads that share a texture and a blend mode and follow one another in drawing order: one draw call.
struct DrawBatch {
    Texture* texture;
    BlendMode blend;
    std::uint32_t firstQuad;
    std::uint32_t quadCount;
};

// The box a quad's corners span; quads whose boxes do not overlap cover no pixel in common.
struct QuadBounds {
    float minX, minY, maxX, maxY;
    bool overlaps(const QuadBounds& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
};

// One frame's quads in drawing order, four vertices each (bottom left, bottom right, top left,
// top right), grouped into batches. A quad continues the last batch when it has the same texture
// and blend mode, so the children of a batch node end up in one batch. It joins the batch before
// the last instead when that one has its texture and blend mode and the few quads of the last do
// not touch it (a sheet's quads around a button of another texture stay one batch).
class DrawList {
public:
    // Empties the list; quads are kept wherever they lie until a visible area is set.
    void clear();
    // Quads wholly outside this area (the canvas, in design points) are left out.
    void setVisibleArea(const Rect& area);
    // Adds the rectangle `local` of a node, placed by its world transform, unless it cannot be
    // seen: fully transparent, without area (a scale of 0), or outside the visible area.
    void addQuad(Texture* texture, BlendMode blend, const Affine& world, const Rect& local,
                 const QuadTexCoords& uv, Color4B color);
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

private:
    bool joinsBatchBeforeLast(Texture* texture, BlendMode blend, const QuadBounds& bounds) const;

    std::vector<Vertex> vertices_;
    std::vector<DrawBatch> batches_;
    std::optional<Rect> visible_;
};

}  // namespace engine

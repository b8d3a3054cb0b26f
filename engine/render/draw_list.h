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

// One frame's quads, four vertices each (bottom left, bottom right, top left, top right), grouped
// into batches, one draw call each. Quads are added in drawing order; `finish` then orders them so
// that quads of one texture and blend mode follow one another wherever the picture allows it: a
// quad is drawn earlier, with the quads of its texture, when no quad it passes overlaps it. Quads
// that overlap keep their order, so the picture is the one the drawing order gives.
class DrawList {
public:
    // Vertices are indexed with 16 bits, so one call draws at most this many quads.
    static constexpr std::uint32_t kMostQuadsPerCall = 65536 / 4;

    // Empties the list; quads are kept wherever they lie until a visible area is set.
    void clear();
    // Quads wholly outside this area (the canvas, in design points) are left out.
    void setVisibleArea(const Rect& area);
    // Adds the rectangle `local` of a node, placed by its world transform, unless it cannot be
    // seen: fully transparent, without area (a scale of 0), or outside the visible area.
    void addQuad(Texture* texture, BlendMode blend, const Affine& world, const Rect& local,
                 const QuadTexCoords& uv, Color4B color);
    // Orders the quads added and makes the batches.
    void finish();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // The draw calls the list takes: one a batch.
    std::size_t drawCalls() const { return batches_.size(); }

private:
    // What a quad is drawn with; quads of one key can share a call.
    struct Key {
        Texture* texture;
        BlendMode blend;
        bool operator==(const Key& o) const { return texture == o.texture && blend == o.blend; }
    };
    // The quads in the order they were added, while the list is being made.
    struct Added {
        Key key;
        QuadBounds bounds;
    };
    std::vector<std::uint32_t> groupedOrder() const;
    void makeBatches(const std::vector<std::uint32_t>& order);

    std::vector<Vertex> vertices_;
    std::vector<DrawBatch> batches_;
    std::vector<Added> added_;
    std::optional<Rect> visible_;
};

}  // namespace engine

#include "engine/render/gl/texture_tiles.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Exactly a at 0 and b at 1, so a piece's corners on the quad's own corners are those corners.
float lerp(float a, float b, float f) {
    return a * (1 - f) + b * f;
}

// The quad's corner at (s, t), s from its left edge to its right, t from its bottom to its top.
Vertex cornerAt(const Vertex* q, float s, float t) {
    auto mix = [&](float bl, float br, float tl, float tr) {
        return lerp(lerp(bl, br, s), lerp(tl, tr, s), t);
    };
    auto channel = [&](std::uint8_t Color4B::*c) {
        float value = mix(q[0].color.*c, q[1].color.*c, q[2].color.*c, q[3].color.*c);
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    };
    Vertex v;
    v.x = mix(q[0].x, q[1].x, q[2].x, q[3].x);
    v.y = mix(q[0].y, q[1].y, q[2].y, q[3].y);
    v.u = mix(q[0].u, q[1].u, q[2].u, q[3].u);
    v.v = mix(q[0].v, q[1].v, q[2].v, q[3].v);
    v.color = {channel(&Color4B::r), channel(&Color4B::g), channel(&Color4B::b), channel(&Color4B::a)};
    return v;
}

// Where along an edge of the quad a texture coordinate falls, the edge running from `from` to `to`.
float along(float coordinate, float from, float to) {
    return (coordinate - from) / (to - from);
}

}  // namespace

bool clipQuadToTile(const Vertex* q, const GlTile& tile, Vertex* piece) {
    const float uMin = std::min({q[0].u, q[1].u, q[2].u, q[3].u}),
                uMax = std::max({q[0].u, q[1].u, q[2].u, q[3].u});
    const float vMin = std::min({q[0].v, q[1].v, q[2].v, q[3].v}),
                vMax = std::max({q[0].v, q[1].v, q[2].v, q[3].v});
    const float u0 = std::max(uMin, tile.u0), u1 = std::min(uMax, tile.u1);
    const float v0 = std::max(vMin, tile.v0), v1 = std::min(vMax, tile.v1);
    if (!(u0 < u1 && v0 < v1)) return false;

    // A sprite's quad shows an upright rectangle of its texture, turned a quarter when its frame was
    // packed turned: u runs along one pair of the quad's edges and v along the other, so the part
    // in the tile is a rectangle of (s, t) too.
    float s0, s1, t0, t1;
    const Vertex &bl = q[0], &br = q[1], &tl = q[2];
    if (tl.u == bl.u && br.v == bl.v) {
        s0 = along(u0, bl.u, br.u), s1 = along(u1, bl.u, br.u);
        t0 = along(v0, bl.v, tl.v), t1 = along(v1, bl.v, tl.v);
    } else if (br.u == bl.u && tl.v == bl.v) {
        s0 = along(v0, bl.v, br.v), s1 = along(v1, bl.v, br.v);
        t0 = along(u0, bl.u, tl.u), t1 = along(u1, bl.u, tl.u);
    } else {
        return false;  // no quad a draw list builds
    }
    if (s0 > s1) std::swap(s0, s1);
    if (t0 > t1) std::swap(t0, t1);
    piece[0] = cornerAt(q, s0, t0);
    piece[1] = cornerAt(q, s1, t0);
    piece[2] = cornerAt(q, s0, t1);
    piece[3] = cornerAt(q, s1, t1);
    for (int i = 0; i < 4; ++i) {
        piece[i].u = (piece[i].u - tile.originU) * tile.scaleU;
        piece[i].v = (piece[i].v - tile.originV) * tile.scaleV;
    }
    return true;
}

}  // namespace engine

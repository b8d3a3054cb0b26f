#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
    visible_.reset();
}

void DrawList::setVisibleArea(const Rect& area) {
    visible_ = area;
}

namespace {

template <class Points>
QuadBounds boundsOf(const Points& points) {
    QuadBounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const auto& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// The most quads a quad may be drawn before to join the batch ahead of them.
constexpr std::uint32_t kMostQuadsPassed = 16;

}  // namespace

void DrawList::addQuad(Texture* texture, BlendMode blend, const Affine& world, const Rect& local,
                       const QuadTexCoords& uv, Color4B color) {
    // Fully transparent: nothing to blend in either mode.
    if (color.a == 0) return;
    const Point corners[4] = {
        world.apply({local.minX(), local.minY()}), world.apply({local.maxX(), local.minY()}),
        world.apply({local.minX(), local.maxY()}), world.apply({local.maxX(), local.maxY()})};
    // No area (a scale of 0, an empty rectangle): no pixel is covered.
    const Point across{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    const Point up{corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    if (across.x * up.y - across.y * up.x == 0) return;
    const QuadBounds bounds = boundsOf(corners);
    if (visible_ &&
        !bounds.overlaps({visible_->minX(), visible_->minY(), visible_->maxX(), visible_->maxY()}))
        return;
    const Point tex[4] = {uv.bottomLeft, uv.bottomRight, uv.topLeft, uv.topRight};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i].x, corners[i].y, tex[i].x, tex[i].y, color};

    if (!batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend) {
        vertices_.insert(vertices_.end(), quad, quad + 4);
        ++batches_.back().quadCount;
        return;
    }
    if (joinsBatchBeforeLast(texture, blend, bounds)) {
        // Drawn before the last batch's quads, none of which it touches, so the picture is the same.
        DrawBatch& last = batches_.back();
        vertices_.insert(vertices_.begin() + static_cast<std::ptrdiff_t>(last.firstQuad) * 4, quad, quad + 4);
        ++batches_[batches_.size() - 2].quadCount;
        ++last.firstQuad;
        return;
    }
    vertices_.insert(vertices_.end(), quad, quad + 4);
    batches_.push_back({texture, blend, static_cast<std::uint32_t>(quadCount() - 1), 1});
}

bool DrawList::joinsBatchBeforeLast(Texture* texture, BlendMode blend, const QuadBounds& bounds) const {
    if (batches_.size() < 2) return false;
    const DrawBatch& before = batches_[batches_.size() - 2];
    const DrawBatch& last = batches_.back();
    if (before.texture != texture || before.blend != blend || last.quadCount > kMostQuadsPassed) return false;
    for (std::uint32_t q = last.firstQuad; q < last.firstQuad + last.quadCount; ++q) {
        const Vertex* v = &vertices_[static_cast<std::size_t>(q) * 4];
        if (boundsOf(std::array<Vertex, 4>{v[0], v[1], v[2], v[3]}).overlaps(bounds)) return false;
    }
    return true;
}

}  // namespace engine

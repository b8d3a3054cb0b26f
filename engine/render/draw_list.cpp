#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
    visible_.reset();
}

void DrawList::setVisibleArea(const Rect& area) {
    visible_ = area;
}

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
    if (visible_) {
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Point& p : corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (maxX <= visible_->minX() || minX >= visible_->maxX() || maxY <= visible_->minY() ||
            minY >= visible_->maxY())
            return;
    }
    const Point tex[4] = {uv.bottomLeft, uv.bottomRight, uv.topLeft, uv.topRight};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i].x, corners[i].y, tex[i].x, tex[i].y, color});
    auto quad = static_cast<std::uint32_t>(quadCount() - 1);
    if (!batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend)
        ++batches_.back().quadCount;
    else
        batches_.push_back({texture, blend, quad, 1});
}

}  // namespace engine

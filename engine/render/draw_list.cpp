#include "engine/render/draw_list.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
}

void DrawList::addQuad(Texture* texture, BlendMode blend, const Affine& world, const Rect& local,
                       const QuadTexCoords& uv, Color4B color) {
    auto corner = [&](float x, float y, Point tex) {
        Point p = world.apply({x, y});
        vertices_.push_back({p.x, p.y, tex.x, tex.y, color});
    };
    corner(local.minX(), local.minY(), uv.bottomLeft);
    corner(local.maxX(), local.minY(), uv.bottomRight);
    corner(local.minX(), local.maxY(), uv.topLeft);
    corner(local.maxX(), local.maxY(), uv.topRight);
    auto quad = static_cast<std::uint32_t>(quadCount() - 1);
    if (!batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend)
        ++batches_.back().quadCount;
    else
        batches_.push_back({texture, blend, quad, 1});
}

}  // namespace engine

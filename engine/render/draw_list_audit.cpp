#include "engine/render/draw_list_audit.h"

#include <algorithm>
#include <map>
#include <utility>

namespace engine {
namespace {

// Read back from the vertices themselves, so the audit does not take the list's word for them.
QuadBounds boundsOf(const Vertex* corners) {
    QuadBounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i) {
        b.minX = std::min(b.minX, corners[i].x);
        b.maxX = std::max(b.maxX, corners[i].x);
        b.minY = std::min(b.minY, corners[i].y);
        b.maxY = std::max(b.maxY, corners[i].y);
    }
    return b;
}

std::string nameOf(const DrawBatch& batch) {
    std::string name = batch.texture ? batch.texture->path() : std::string("(no texture)");
    return batch.blend == BlendMode::Additive ? name + " (additive)" : name;
}

// Why a quad cannot be seen, or null when it can.
const char* unseen(const Vertex* corners, const QuadBounds& bounds, const QuadBounds& canvas) {
    if (corners[0].color.a == 0) return "fully transparent";
    const float acrossX = corners[1].x - corners[0].x, acrossY = corners[1].y - corners[0].y;
    const float upX = corners[2].x - corners[0].x, upY = corners[2].y - corners[0].y;
    if (acrossX * upY - acrossY * upX == 0) return "without area";
    if (!bounds.overlaps(canvas)) return "off the canvas";
    return nullptr;
}

// True when a chain of quads drawn between `first` and `second`, each lying on the one before it,
// leads from a quad of `first` to a quad of `second`: then `first` must be drawn before those
// quads and `second` after them, and the two cannot be one call.
bool chained(const std::vector<QuadBounds>& bounds, const DrawBatch& first, const DrawBatch& second) {
    std::vector<QuadBounds> reached(bounds.begin() + first.firstQuad,
                                    bounds.begin() + first.firstQuad + first.quadCount);
    const std::size_t own = reached.size();
    for (std::uint32_t q = first.firstQuad + first.quadCount; q < second.firstQuad; ++q)
        if (std::any_of(reached.begin(), reached.end(),
                        [&](const QuadBounds& r) { return r.overlaps(bounds[q]); }))
            reached.push_back(bounds[q]);
    for (std::uint32_t q = second.firstQuad; q < second.firstQuad + second.quadCount; ++q)
        if (std::any_of(reached.begin() + static_cast<std::ptrdiff_t>(own), reached.end(),
                        [&](const QuadBounds& r) { return r.overlaps(bounds[q]); }))
            return true;
    return false;
}

}  // namespace

DrawListAudit auditDrawList(const std::vector<Vertex>& vertices, const std::vector<DrawBatch>& batches,
                            const Rect& canvas) {
    DrawListAudit audit;
    const QuadBounds area{canvas.minX(), canvas.minY(), canvas.maxX(), canvas.maxY()};
    std::vector<QuadBounds> bounds(vertices.size() / 4);
    for (std::size_t q = 0; q < bounds.size(); ++q) bounds[q] = boundsOf(&vertices[q * 4]);

    using Key = std::pair<const Texture*, BlendMode>;
    std::map<Key, std::size_t> lastBatchOf;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& batch = batches[i];
        for (std::uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q)
            if (const char* why = unseen(&vertices[std::size_t{q} * 4], bounds[q], area))
                audit.faults.push_back("quad " + std::to_string(q) + " of " + nameOf(batch) + " is drawn, " +
                                       why);
        auto [earlier, first] = lastBatchOf.try_emplace({batch.texture, batch.blend}, i);
        if (first) continue;
        const std::size_t beforeIndex = std::exchange(earlier->second, i);
        const DrawBatch& before = batches[beforeIndex];
        // A call holds at most so many quads; the rest of them follow in the next.
        const bool fullCall = before.quadCount == DrawList::kMostQuadsPerCall && beforeIndex + 1 == i;
        if (fullCall || chained(bounds, before, batch)) continue;
        audit.faults.push_back("calls " + std::to_string(beforeIndex) + " and " + std::to_string(i) + " of " +
                               nameOf(batch) +
                               " could be one: no chain of overlapping quads between them links the two");
    }
    audit.textures = lastBatchOf.size();
    return audit;
}

}  // namespace engine

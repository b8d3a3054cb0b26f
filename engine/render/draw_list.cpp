#include "engine/render/draw_list.h"

#include <algorithm>
#include <numeric>

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
    added_.clear();
    visible_.reset();
}

void DrawList::setVisibleArea(const Rect& area) {
    visible_ = area;
}

namespace {

QuadBounds boundsOf(const Point (&corners)[4]) {
    QuadBounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

QuadBounds unite(const QuadBounds& a, const QuadBounds& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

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
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i].x, corners[i].y, tex[i].x, tex[i].y, color});
    added_.push_back({{texture, blend}, bounds});
}

void DrawList::finish() {
    makeBatches(groupedOrder());
    added_.clear();
}

// Each pass takes the quads of one key that are free to be drawn now, in the order added: those
// no quad of another key that overlaps them and was added before them still waits for, and no
// quad of their own key passed over in this pass overlaps. The next pass takes the key of the
// first quad left, which is always free, so every pass draws at least one quad.
std::vector<std::uint32_t> DrawList::groupedOrder() const {
    const auto count = static_cast<std::uint32_t>(added_.size());
    // Stretches of quads of one key, as added, and the box each covers.
    struct Run {
        std::uint32_t first, end;
        QuadBounds box;
    };
    std::vector<Run> runs;
    for (std::uint32_t q = 0; q < count; ++q) {
        if (!runs.empty() && added_[runs.back().first].key == added_[q].key) {
            runs.back().end = q + 1;
            runs.back().box = unite(runs.back().box, added_[q].bounds);
        } else {
            runs.push_back({q, q + 1, added_[q].bounds});
        }
    }
    // Keys, each quad's by number.
    std::vector<Key> keys;
    std::vector<std::uint32_t> keyOf(count);
    bool keyRepeats = false;
    for (const Run& run : runs) {
        auto found = std::find(keys.begin(), keys.end(), added_[run.first].key);
        keyRepeats = keyRepeats || found != keys.end();
        auto number = static_cast<std::uint32_t>(found - keys.begin());
        if (found == keys.end()) keys.push_back(added_[run.first].key);
        std::fill(keyOf.begin() + run.first, keyOf.begin() + run.end, number);
    }
    // Each key drawn in one stretch already: the order added takes the fewest calls.
    if (!keyRepeats) return {};

    // Quads of other keys added earlier that overlap a quad are drawn before it.
    std::vector<std::uint32_t> waitingFor(count, 0);
    std::vector<std::vector<std::uint32_t>> waiters(count);
    for (std::size_t r = 1; r < runs.size(); ++r)
        for (std::uint32_t q = runs[r].first; q < runs[r].end; ++q)
            for (std::size_t earlier = 0; earlier < r; ++earlier) {
                const Run& run = runs[earlier];
                if (keyOf[run.first] == keyOf[q] || !run.box.overlaps(added_[q].bounds)) continue;
                for (std::uint32_t e = run.first; e < run.end; ++e)
                    if (added_[e].bounds.overlaps(added_[q].bounds)) {
                        waiters[e].push_back(q);
                        ++waitingFor[q];
                    }
            }

    std::vector<std::vector<std::uint32_t>> pending(keys.size());
    for (std::uint32_t q = 0; q < count; ++q) pending[keyOf[q]].push_back(q);
    std::vector<std::uint32_t> order;
    order.reserve(count);
    std::vector<bool> drawn(count, false);
    std::vector<std::uint32_t> passedOver;
    std::uint32_t firstLeft = 0;
    std::size_t key = keyOf[0];
    std::size_t calls = 0;
    while (order.size() < count) {
        ++calls;
        passedOver.clear();
        for (std::uint32_t q : pending[key]) {
            const QuadBounds& box = added_[q].bounds;
            if (waitingFor[q] > 0 || std::any_of(passedOver.begin(), passedOver.end(), [&](std::uint32_t p) {
                    return added_[p].bounds.overlaps(box);
                })) {
                passedOver.push_back(q);
                continue;
            }
            order.push_back(q);
            drawn[q] = true;
            for (std::uint32_t w : waiters[q]) --waitingFor[w];
        }
        pending[key].swap(passedOver);
        while (firstLeft < count && drawn[firstLeft]) ++firstLeft;
        if (firstLeft < count) key = keyOf[firstLeft];
    }
    // Taking keys in turn can, in a rare order, need more calls than the order added.
    if (calls >= runs.size()) return {};
    return order;
}

// `order`: the quads by the number they were added with; empty: as added.
void DrawList::makeBatches(const std::vector<std::uint32_t>& order) {
    if (!order.empty()) {
        std::vector<Vertex> ordered;
        ordered.reserve(vertices_.size());
        for (std::uint32_t q : order)
            ordered.insert(ordered.end(), vertices_.begin() + q * 4, vertices_.begin() + q * 4 + 4);
        vertices_.swap(ordered);
    }
    batches_.clear();
    for (std::uint32_t i = 0; i < added_.size(); ++i) {
        const Key& key = added_[order.empty() ? i : order[i]].key;
        if (!batches_.empty() && batches_.back().texture == key.texture &&
            batches_.back().blend == key.blend && batches_.back().quadCount < kMostQuadsPerCall)
            ++batches_.back().quadCount;
        else
            batches_.push_back({key.texture, key.blend, i, 1});
    }
}

}  // namespace engine

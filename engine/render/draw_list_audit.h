#pragma once

#include <string>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// What a frame's draw list shows against what it costs (its calls, one a batch). Its textures are
// the distinct textures of its quads, each blend mode of one counted apart (a texture drawn
// with two blend modes needs two calls). Colour layers and a fade's cover are quads of one white
// texture, so together they count as one texture. Calls exceed textures only where the drawing
// order forces it: `faults` names every quad left in that cannot be seen and every two calls of one
// texture that could be one, because no chain of overlapping quads drawn between them leads from
// the first call's quads to the second's.
struct DrawListAudit {
    std::size_t textures = 0;
    std::vector<std::string> faults;
};

// `canvas`: the visible area in design points. Quads and batches as a draw list holds them.
DrawListAudit auditDrawList(const std::vector<Vertex>& vertices, const std::vector<DrawBatch>& batches,
                            const Rect& canvas);
inline DrawListAudit auditDrawList(const DrawList& list, const Rect& canvas) {
    return auditDrawList(list.vertices(), list.batches(), canvas);
}

}  // namespace engine

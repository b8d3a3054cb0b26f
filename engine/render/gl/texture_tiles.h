#pragma once

#include "engine/render/draw_list.h"

namespace engine {

// One GL texture of a texture's GPU copy: the whole picture, or a tile of a picture too large to
// be one texture. A tile holds its part of the picture with a one-pixel border taken from its
// neighbours, so linear filtering across a seam samples what one texture would have.
struct GlTile {
    unsigned handle = 0;
    // The part of the picture the tile draws, in the picture's texture coordinates (0 to 1, v down).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The tile's own coordinates of a picture coordinate: (u - originU) * scaleU.
    float originU = 0, originV = 0, scaleU = 1, scaleV = 1;
};

// The piece of a quad (corners bottom left, bottom right, top left, top right, as a draw list holds
// them) that shows the tile's part of the picture, written to `piece` in the tile's coordinates,
// its corners' positions and colours interpolated; false when the quad shows none of it. Pieces
// of one quad over neighbouring tiles share their edges exactly, so they meet without a crack.
bool clipQuadToTile(const Vertex* quad, const GlTile& tile, Vertex* piece);

}  // namespace engine

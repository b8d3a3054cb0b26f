#pragma once

#include "engine/actions/animation.h"

// Pieces the ride scenes share.
namespace RideKit {

// The frames 1..count of a stem (names as PersonalApi::frameName makes them), played once with
// `delay` seconds each; the sprite stays on the last frame.
engine::Animate* animateOnce(int count, const char* stem, int width, float delay);

}  // namespace RideKit

#pragma once

#include "engine/actions/animation.h"
#include "engine/scene/menu.h"
#include "engine/scene/node.h"

// Pieces the ride scenes share.
namespace RideKit {

// The frames 1..count of a stem (names as PersonalApi::frameName makes them), played once with
// `delay` seconds each; the sprite stays on the last frame.
engine::Animate* animateOnce(int count, const char* stem, int width, float delay);

// The round back button in the top-left corner (64, 719), on `parent` at z 100.
engine::Menu* addBackButton(engine::Node* parent, engine::MenuItem::Callback callback);

}  // namespace RideKit

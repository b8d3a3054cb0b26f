#pragma once

#include <string>

#include "engine/actions/animation.h"
#include "engine/base/geometry.h"
#include "engine/scene/menu.h"
#include "engine/scene/node.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"

// Pieces the ride scenes share.
namespace RideKit {

// The frames 1..count of a stem (names as PersonalApi::frameName makes them), played once with
// `delay` seconds each; the sprite stays on the last frame.
engine::Animate* animateOnce(int count, const char* stem, int width, float delay);

// A sprite of the cached frame `frame`, placed at `at`.
engine::Sprite* spriteAt(const std::string& frame, engine::Point at);

// The rides' own back button ("s78_Button.png" by PersonalApi::backButton) on `layer`.
engine::Menu* rideBackButton(engine::Node* layer, engine::MenuItem::Callback callback);
// Stops the ride's music (its data kept) and goes straight to a new park map.
void backToParkMap();
// Tells the host the back key was pressed on a ride ("sendCloseAppMessage"), logging as the host
// calls do when the method is missing, then `completion` in every case.
void sendCloseAppMessage(const char* completion);

// A particle effect from `file` at `position` in `parent`, removed when it has finished.
engine::ParticleSystem* addParticles(const char* file, engine::Node* parent, engine::Point position, int z);

}  // namespace RideKit

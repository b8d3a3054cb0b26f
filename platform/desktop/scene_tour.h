#pragma once

#include <functional>
#include <string>

#include "platform/desktop/session.h"

namespace desktop {

// One scene the tour stopped at: the class of the layer that showed and how it was reached
// ("loader value 9", "direct: park map").
struct TourStop {
    std::string className;
    std::string reachedBy;
};

// Launches the session, lets the intro give way to the home scene, then visits every scene the
// build has: each loader value with a scene (the loader runs until it has faded over to it), then
// the scenes the game reaches directly whose class no loader value showed. Each scene settles for
// `settleSeconds` before `atStop` sees it running; the next stop replaces it without a transition.
void tourScenes(Session& session, double settleSeconds, const std::function<void(const TourStop&)>& atStop);

// The settling time the tools use: long enough for entrance animations, short enough that the win
// layer (which leaves after 3.5 s) is still on screen.
constexpr double kTourSettleSeconds = 2.5;

}  // namespace desktop

#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

namespace desktop {

// What the window shows while the host plays the intro video: the game's name in the bundled font
// on the park's sky, with a line saying a click goes on. A scene of its own, drawn in place of the
// director's and never run.
engine::RefPtr<engine::Scene> makeTitleCard();

}  // namespace desktop

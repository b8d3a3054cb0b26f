#pragma once

#include <vector>

#include "engine/scene/layer.h"

// The layer base of the test game: a layer with one more overridable step, `addReward`.
class GameBaseLayer : public engine::Layer {
public:
    // Shows a reward for the given items; the base shows nothing.
    virtual void addReward(const std::vector<engine::RefPtr<engine::Ref>>& items);
};

#pragma once

#include <string>
#include <vector>

#include "engine/scene/layer.h"

// The layer base of the test game: a layer with one more overridable step, `addReward`.
class GameBaseLayer : public engine::Layer {
public:
    // Adds the sticker frame names of one reward to `stickers`; the base adds nothing.
    virtual void addReward(std::vector<std::string>& stickers);
};

#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

// The celebration after a won practice quiz or test game: a fanfare, spinning decorations, a
// wagging figure and a burst of sparkles; 3.5 s after it comes on screen a new unit page follows.
// It takes no touches and no back key.
class SKWinLayer : public engine::Layer {
public:
    static engine::Scene* scene();

    SKWinLayer();
    ~SKWinLayer() override;

    // The burst of sparkles.
    void AddParticle();
    // On to a new unit page, without a transition.
    void WinAutoBack();
};

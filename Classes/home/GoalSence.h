#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

// The parents' page of learning goals: a tall picture scrolled with a finger, and a back button.
class GoalSence : public engine::Layer {
public:
    static engine::Scene* scene();

    GoalSence();
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void keyBackClicked() override { backSence(nullptr); }

    // Back to a new home scene.
    void backSence(engine::MenuItem* item);

private:
    engine::Menu* backMenu_ = nullptr;
    engine::Point lastTouch_;
};

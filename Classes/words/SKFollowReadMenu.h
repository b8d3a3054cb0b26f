#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

// The choice before follow-read: the child taps the lion or the cat to read with it.
class SKFollowReadMenu : public engine::Layer {
public:
    static engine::Scene* scene();
    static SKFollowReadMenu* create();

    SKFollowReadMenu();
    ~SKFollowReadMenu() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { backCall(nullptr); }

    // Back to the home scene.
    void backCall(engine::MenuItem* item);

private:
    void choose(bool lion);
};

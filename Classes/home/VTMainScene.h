#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

// The home scene: a big pulsing button that starts the park adventure, the parents' sign, and a
// sliding panel of five activity buttons with captions and a show/hide toggle.
class VTMainScene : public engine::Layer {
public:
    static engine::Scene* scene();

    VTMainScene();
    ~VTMainScene() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override;

    // Logs the tag; an activity button (103 ... 107) clicks and goes to the loader for its scene.
    void buttonClicked(engine::Node* node);
    // Goes to the parents' goal page.
    void parentsRead();
    // The panel is up: the hide toggle shows.
    void setDisFrameOne();
    // The panel is down: the show toggle shows.
    void setDisFrameTwo();
    void touchTure();

    engine::Node* panel() const { return panel_; }

protected:
    // Ahead of every other delegate, menus included.
    int touchPriority() const override { return -2147483647; }

private:
    void movePanel(engine::Point to);
    engine::Node* panelChild(int tag) const;

    engine::Layer* panel_ = nullptr;
    engine::Sprite* bigButton_ = nullptr;
    engine::Sprite* parentsSign_ = nullptr;
    engine::RefPtr<engine::Sprite> pressedButton_;
    engine::RefPtr<engine::Sprite> pressedCaption_;
};

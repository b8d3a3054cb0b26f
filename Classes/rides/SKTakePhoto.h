#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"
#include "rides/PlayerSex.h"

// The door to the park: a girl and a boy wave from the screen and the child touches one of them.
// The choice goes into player_sex and the game goes on to the ticket booth.
class SKTakePhoto : public engine::Layer {
public:
    static engine::Scene* scene();

    SKTakePhoto();
    ~SKTakePhoto() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { callback(nullptr); }

    // Records the choice (0 girl, 1 boy) and leaves for the ticket booth.
    void chooseSex(int sex);
    // Leaves for the ticket booth, then switches touches off so no second choice follows.
    void photoPress();
    // To the loader for the ticket booth.
    void dealDone();
    // Back to a new home scene.
    void callback(engine::MenuItem* item);

private:
    engine::SpriteBatchNode* batchNode_ = nullptr;
};

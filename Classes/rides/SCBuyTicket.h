#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"

// The ticket booth between the character choice and the park map: the chosen child walks up, the
// lion in the booth hands over a ticket when touched, and the child walks off into the park.
class SCBuyTicket : public engine::Layer {
public:
    static engine::Scene* scene();

    SCBuyTicket();
    ~SCBuyTicket() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    // Back to a new home scene, at any time.
    void keyBackClicked() override;

    // The greeting is scheduled and the child walks in.
    void addChildSprite();
    void playLovePark();
    // The child stops and stands; the booth opens for touches.
    void changChildType();
    // The hint comes 0.5 s later.
    void showBrand();
    void showPrompt();
    void disappearPrompt();
    void noCanTouch();
    void canTouch();
    // The ticket grows, shrinks and flies down to the child.
    void getTicket();
    // The child walks off to the right into the park.
    void childEnter();
    // On to a new park map, without the loader.
    void backMainSence();

private:
    engine::SpriteBatchNode* sheet1_ = nullptr;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"

// The balloon stand: the chosen child pays, the lion holds out six balloons one at a time and the
// child drags each one onto itself. With two and four balloons the child lifts a little, with six
// it flies away; it comes down by a touch or by itself, pays again, and a new round begins.
class SCBalloon : public engine::Layer {
public:
    static engine::Scene* scene();

    SCBalloon();
    ~SCBalloon() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override { backMainSence(nullptr); }

    // Back to a new park map, without the loader.
    void backMainSence(engine::MenuItem* item);
    // The child walks in, then pays.
    void addChildSprite();
    void removeAction();
    void giveMoney();
    void playBalloonSound();
    void playDownSound();
    // A new lion: asleep before the first round only, then it takes the money and offers a balloon.
    void addLionSprite();
    void takeBalloon();
    void Balloon();
    // A balloon reached the child.
    void showChildBalloon();
    void removeBalloon();
    void childType();
    void moveAct();
    void implement();
    void childLowed();
    void goOn();
    void showBrand(engine::Node* node, std::intptr_t tag);
    void disapperBrand(engine::Node* node, std::intptr_t tag);
    void NoTouchBalloon();
    void canTouchBalloon();
    // Balloons from a layout group (with their rotations) into the balloon sheet, whatever `node` is.
    void creatBalloonByPlist(const char* file, const char* key, engine::Node* node);

    // The balloons the child holds in this round.
    int heldBalloonCount() const { return static_cast<int>(heldBalloons_.size()); }
    engine::SpriteBatchNode* balloonSheet() const { return balloonBatch_; }

private:
    engine::Node* offeredBalloon() const;
    engine::Node* draggedBalloon() const;

    bool sixHeld_ = false;
    engine::SpriteBatchNode* childBatch_ = nullptr;
    int riseFactor_ = 1;
    std::string dragFrameName_;
    int handOutCount_ = 0;
    int offeredTag_ = 0;
    bool firstVisit_ = true;
    std::vector<engine::RefPtr<engine::Node>> heldBalloons_;
    engine::SpriteBatchNode* balloonBatch_ = nullptr;
};

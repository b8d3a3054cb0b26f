#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"

// The merry-go-round: five riders (mouse, dog, the chosen child, cat, rabbit) wait beside the
// carousel, and the child drags each onto its own outlined place on a horse. When all five sit, a
// swipe to the right sends the horses five steps round the carousel, turning at its ends with
// their riders; after the ride the child can ride again.
class SKTrojan : public engine::Layer {
public:
    static engine::Scene* scene();

    SKTrojan();
    ~SKTrojan() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    // The back key only tells the host.
    void keyBackClicked() override;

    // Picks up the waiting rider `tag`: its seated sprite follows the finger.
    void inTouchEvent(int tag, engine::Point point);
    // Seats the held rider on its horse.
    void moveTouchEvent();
    // One step of the ride, or its end after five.
    void rollActionCall();
    // Gives horse `horseTag` (and with horse 102 also horse 103) one leg of the carousel and moves
    // `horseTag` on to the next horse.
    void oneActInRollAction(bool turn, engine::Point offset, int& horseTag, int z);
    void disappearSelf(engine::Node* node);
    void backCall(engine::MenuItem* item);

    const std::vector<int>& waitingAnimals() const { return waitingAnimals_; }
    bool readyToRide() const { return readyToRide_; }
    int rollType() const { return rollType_; }
    int rollCount() const { return rollCount_; }

private:
    engine::SpriteBatchNode* trojanBatch_ = nullptr;
    engine::Node* heldRider_ = nullptr;
    std::vector<int> waitingAnimals_;
    std::int32_t heldIndex_ = -1;
    std::int32_t rollType_ = 1;
    bool readyToRide_ = false;
    float swipeStartX_ = 0;
    std::int32_t rollCount_ = 0;
    engine::Node* merryWord_ = nullptr;
    engine::Node* letsGoWord_ = nullptr;
    // Where each horse's last leg ends.
    std::map<int, engine::Point> legEnds_;
};

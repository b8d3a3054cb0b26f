#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"

// The snack store: three ice-cream machines and a popcorn machine. A touch on a machine's button
// (or on the popcorn machine) slides in a cone or a box, the machine fills it, the snack flies to
// the chosen child with its spoken word and a sign, and four taps eat it; a "yummy" ends the order
// and the store is ready for the next one, for ever.
class SCStore : public engine::Layer {
public:
    static engine::Scene* scene();

    SCStore();
    ~SCStore() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override { backMainSence(nullptr); }

    // Back to a new park map, without the loader and without a sound.
    void backMainSence(engine::MenuItem* item);
    // A new child (tag 222) for player_sex, blinking.
    void addchildSpr();
    // Loops `frameCount` frames of the stem on the child, for ever; the flag is not used.
    void runChildAction(const char* stem, bool flag, int frameCount);
    // One piece of fixed art from a frame stem into `sheet` at z -1; `node` is not used.
    void createSprite(engine::Node* node, float x, float y, const char* stem, bool visible, int tag,
                      engine::Node* sheet);
    // The machine fills the cone or the box.
    void showThings();
    // The ice-cream stream stops.
    void gotoNext();
    // The filled snack takes the container's place and flies to the child.
    void changFood();
    void showBrand(engine::Node* node, std::intptr_t tag);
    void disappearBrand();
    // The snack has reached the child.
    void canEat();
    // The snack is eaten: "yummy", and the store is ready again.
    virtual void removeBox();
    void playLetIceAudio();
    void playLetPopAudio();
    void playIceSound();
    void playPopSound();
    void playPopUpdownAudio();

    engine::SpriteBatchNode* storeSheet() const { return storeBatch_; }
    engine::SpriteBatchNode* signSheet() const { return signBatch_; }
    bool isOrderReady() const { return orderReady_; }
    int selectedMachine() const { return selectedMachine_; }
    int foodVariant() const { return foodVariant_; }
    int biteCount() const { return biteCount_; }

private:
    static constexpr int kPopcorn = 4;

    // Takes an order for machine k (1..3 ice cream, 4 popcorn) once the button look is set.
    void startOrder(int machine, const char* touchSound);
    engine::Node* popcornMachine() const;
    bool servesPopcorn() const { return selectedMachine_ == kPopcorn; }

    int shownSign_ = 0;
    int selectedMachine_ = 0;
    int foodVariant_ = 1;
    int biteCount_ = 0;
    bool orderReady_ = false;
    std::string foodStem_;
    // The ice-cream buttons A, B, C and the popcorn button, in that order.
    std::vector<engine::RefPtr<engine::Node>> orderButtons_;
    engine::SpriteBatchNode* storeBatch_ = nullptr;
    engine::SpriteBatchNode* signBatch_ = nullptr;
};

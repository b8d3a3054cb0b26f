#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"

// The seesaw: five characters (cat, dog, the chosen child, crocodile and elephant, numbered 1 to 5 by
// weight) stand around a seesaw. The child drags them onto either end; the seesaw weighs the two sides
// and tips towards the heavier one, the characters say whether they are light or heavy, and the
// elephant against three small ones rides the seesaw up and down.
class SCSeesaw : public engine::Layer {
public:
    static engine::Scene* scene();

    SCSeesaw();
    ~SCSeesaw() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override { backMainSence(nullptr); }

    void proload();
    void unproload() {}
    void addSprit();
    // The seat picture of character `no` (tag 300 + no), added to the layer and to the seated list.
    void createSitSprite(int no, bool, bool);
    // Character `no` is lifted: its dragged picture appears under the finger.
    void inTouchEvent(int no, engine::Point p);
    void showBrand(engine::Node* node, std::intptr_t kind);
    void removeBrand(engine::Node* node, std::intptr_t kind);
    void notPlaySound() { lineSpeaking_ = false; }
    void openTouch() { setTouchEnabled(true); }
    // Switching touches off ends the finger's touch for the layer: its end will not come.
    void closeTouch() {
        setTouchEnabled(false);
        fingerDown_ = false;
    }
    void playUpdownAudio();
    // Back to the park map through the loader.
    void backMainSence(engine::MenuItem* item);

    // What the seesaw holds now.
    int leftWeight() const { return leftWeight_; }
    int rightWeight() const { return rightWeight_; }
    int leftCount() const { return leftCount_; }
    int rightCount() const { return rightCount_; }
    int seatedCount() const { return static_cast<int>(seated_.size()); }
    const std::vector<engine::RefPtr<engine::Node>>& leftSeats() const { return leftSeats_; }
    const std::vector<engine::RefPtr<engine::Node>>& rightSeats() const { return rightSeats_; }
    bool isLineSpeaking() const { return lineSpeaking_; }
    engine::Node* board() const { return board_; }
    engine::SpriteBatchNode* bubbleSheet() const { return brandBatch_; }

private:
    enum class Side { Left, Right };
    static Side sideOf(float x);
    bool rightDown() const;
    bool touchDown(engine::Point p);
    engine::Sprite* seatOf(int no) const;
    void backToGround(int no);
    void sayTappedLine(engine::Point end);
    void dropDragged(engine::Point end);
    void seatFromGround(int no, engine::Point end);
    void leaveSeesaw(int no, engine::Node* seat);
    // The weighing after a change of seats: the line, and the seesaw stays, tips or rides.
    void weighSeesaw();
    void swing(int swings, int silentSwing);

    int draggedIndex_ = 0;
    engine::Node* dragSprite_ = nullptr;
    bool fingerDown_ = false;
    engine::Point touchStart_;
    float pickupX_ = 0;
    bool tapPending_ = true;
    bool maySayWeight_ = true;
    bool seatingChanged_ = false;
    bool lineSpeaking_ = false;
    int speakerTag_ = 0;
    int bubbleKind_ = 0;
    int leftWeight_ = 0, rightWeight_ = 0;
    int leftCount_ = 0, rightCount_ = 0;
    std::vector<engine::RefPtr<engine::Node>> seated_;
    std::vector<engine::RefPtr<engine::Node>> leftSeats_;
    std::vector<engine::RefPtr<engine::Node>> rightSeats_;
    engine::SpriteBatchNode* brandBatch_ = nullptr;
    engine::SpriteBatchNode* sceneBatch_ = nullptr;
    engine::Node* board_ = nullptr;
    engine::Node* railLeft_ = nullptr;
    engine::Node* railRight_ = nullptr;
};

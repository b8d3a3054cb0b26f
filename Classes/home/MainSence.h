#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"

// The park map: the park seen from above, panned sideways with a finger. Tapping a ride shows its
// name sign and speaks its name, then plays a little animation on the map or opens the ride's game
// through the loader; the bumper cars and the merry-go-round tell the host they cannot be opened.
class MainSence : public engine::Layer {
public:
    static engine::Scene* scene();

    MainSence();
    ~MainSence() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override { backMainSence(); }

    // Speaks the ride's name and shows its sign.
    void showBrand(engine::Node* node, std::intptr_t tag);
    void removeBrand(engine::Node* node, std::intptr_t tag);
    // Opens the ride's game through the loader, or tells the host the ride cannot be opened.
    void canRepleaceSence(engine::Node* node, std::intptr_t tag);
    // Back to a new home scene.
    void backMainSence();
    // The sheep is back on top of the slide.
    void removeSheep();
    void isSliderTrue() { ready_[kSlide] = true; }
    void isSwingTrue() { ready_[kSwing] = true; }
    void isTramTrue() { ready_[kTrampoline] = true; }
    void isRollerTrue() { ready_[kRoller] = true; }
    void isRotionTrue() { ready_[kWheel] = true; }
    // The decorations' endless motions.
    void addAction();

    engine::SpriteBatchNode* rideLayer() const { return rideLayer_; }
    engine::SpriteBatchNode* brandLayer() const { return brandLayer_; }
    engine::Menu* backMenu() const { return backMenu_; }

private:
    enum ReadyFlag {
        kSlide,
        kSwing,
        kTrampoline,
        kRoller,
        kWheel,
        kBalloon,
        kSeesaw,
        kMerryGoRound,
        kFlagCount
    };
    static constexpr int kAlwaysReady = -1;
    struct RideTap {
        int tag;
        int flag;  // a ReadyFlag, or kAlwaysReady
        void (MainSence::*react)();
    };
    static const RideTap kRideTaps[];

    void panTo(float x);
    // Puts a sign back over its ride, then slides it sideways until it is whole on screen.
    void keepOnScreen(engine::Node* sign);
    // The ride layer (or `runner`) shows the sign for `seconds`, then, if asked, opens the ride.
    void showSign(engine::Node* runner, int tag, float seconds, bool thenOpen);

    void tapSwing();
    void tapTrampoline();
    void tapSlide();
    void tapRoller();
    void tapBalloon();
    void tapWheel();
    void tapBumperCars();
    void tapStore();
    void tapMerryGoRound();
    void tapSeesaw();

    engine::Menu* backMenu_ = nullptr;
    engine::SpriteBatchNode* rideLayer_ = nullptr;
    engine::SpriteBatchNode* brandLayer_ = nullptr;
    engine::Point lastTouch_;
    bool tap_ = false;
    std::array<bool, kFlagCount> ready_{};
    // Where each sign stands in its layout (x, by tag).
    std::map<int, float> signHomeX_;
};

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

// The let's-go voices of the left and the right car's riders (empty: none, as for the child).
extern std::string body1_sound;
extern std::string body2_sound;

// The bumper cars: the child drags two of four riders (elephant, sheep, the chosen child, cayman)
// into the two cars; then the cars rock towards each other and each touch on a car rams the other
// one, which loses one of its ten health points. The car left with health wins, and after two
// seconds a new game begins.
class SKBumperCar : public engine::Layer {
public:
    static engine::Scene* scene();

    SKBumperCar();
    ~SKBumperCar() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    // The back key only tells the host.
    void keyBackClicked() override;

    // Every piece back to the start of a game.
    void resetGame();
    // Picks up the waiting rider `tag`: its drag figure follows the finger.
    void inTouchEvent(int tag, engine::Point point);
    // Both cars are full: the riders call out and the cars start 2 s later.
    void readyGo();
    void realMove();
    // Unless the game is over, the car rocks for ever and the cars take rams.
    void CarLAction();
    void CarRAction();
    // One ram; leftRams when the left car was touched.
    void hitMethod(bool leftRams);
    // Ends the game when a car has no health left; answers whether it did.
    bool isOver();
    void hitEffectCall(engine::Node* node);
    void removeSelf(engine::Node* node);
    void backCall(engine::MenuItem* item);

    int leftHealth() const { return leftHealth_; }
    int rightHealth() const { return rightHealth_; }
    int leftRider() const { return leftRider_; }
    int rightRider() const { return rightRider_; }
    bool carsRunning() const { return carsRunning_; }
    const std::vector<int>& waitingRiders() const { return waitingRiders_; }
    // The seated-rider sprite of a rider (10..13), in a car or detached.
    engine::Node* seatedSprite(int rider) const;

private:
    void seat(int rider, bool left);
    engine::Node* car(bool left) const;
    engine::Node* dragFigure(int rider) const;

    engine::RefPtr<engine::Node> elephantSeat_, sheepSeat_, childSeat_, caymanSeat_;
    engine::Node* draggedRider_ = nullptr;
    std::vector<int> waitingRiders_;
    bool leftCarFree_ = true;
    bool rightCarFree_ = true;
    std::map<int, engine::RefPtr<engine::FiniteTimeAction>> hurtActions_;
    std::int32_t dragIndex_ = -1;
    bool carsRunning_ = false;
    std::int32_t leftHealth_ = 10;
    std::int32_t rightHealth_ = 10;
    std::int32_t leftRider_ = 0;
    std::int32_t rightRider_ = 0;
};

// A rider's hurt animation: its seated frames 1, 2, 1 at 0.15 s each, played twice.
engine::FiniteTimeAction* getAnimateForArray(const std::string& stem);

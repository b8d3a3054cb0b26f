#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

// The unit page the child reaches after a win: the unit's picture, four biscuits for the word
// activities, a big pulsing biscuit for the park adventure, a hotspot that opens the parents' goal
// page and, a second after it comes on screen, the recommendation banner when the feed allows it.
class UnitSence : public engine::Layer {
public:
    static engine::Scene* scene();

    UnitSence();
    ~UnitSence() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override;

    // The big biscuit: the character choice.
    void enterSence(engine::MenuItem* item);
    // The four biscuits: flashcards, follow-read, practice quiz, test game.
    void game1(engine::MenuItem* item);
    void game2(engine::MenuItem* item);
    void game3(engine::MenuItem* item);
    void game4(engine::MenuItem* item);
    // Opens a new goal page.
    void goal();
    void playClick();
    void playPark();
    // Asks the feed for its banner on this layer.
    void showads();

    // The background and the unit sprites (the goal hotspot among them).
    engine::Layer* pictureLayer() const { return pictureLayer_; }

private:
    void endPageView();

    engine::Layer* pictureLayer_ = nullptr;
    bool pageViewOpen_ = false;
};

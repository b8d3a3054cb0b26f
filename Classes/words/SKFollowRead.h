#pragma once

#include <map>
#include <string>

#include "engine/actions/action.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"
#include "voice/follow_read_listener.h"

// The sounds of the companion's three random shows, set when its animations are built.
extern const char* random_sound1;
extern const char* random_sound2;
extern const char* random_sound3;

// Follow-read: the lion or the cat says each word of a fifteen-page picture book in its own
// changed voice, then listens while the host records the child repeating it. The host's ends of
// playback and recording drive the cycle: introduction, word, listening, idle.
class SKFollowRead : public engine::Layer, public FollowReadListener {
public:
    // What the companion is doing, as the host's callbacks advance it.
    enum CycleState { kIntroduction = 1, kWordPlaying = 3, kIdle = 4, kListening = 5 };

    static engine::Scene* scene(bool lion);
    // The layer on the stage, or null.
    static SKFollowRead* shareSKFollowRead();

    explicit SKFollowRead(bool lion);
    ~SKFollowRead() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { backPress(nullptr); }

    // The host's callbacks.
    void clearBusyLocks() override;
    void changeLionState() override;

    // The companion says the current word (ignored while one is being played).
    void listenAndRead();
    // Turns the page forward (true) or back (false).
    void initQuestion(bool next);
    void setWord();
    void setPicture();
    void initAnimation();
    void randomAnimationCall(float dt);
    void lionBreathCall();
    void lionListenPartCall();
    // Back to the menu, only while the companion waits for the child.
    void backPress(engine::MenuItem* item);
    void disappearSelf(engine::Node* node);
    void enableTouchCall();

    bool isLion() const { return isLion_; }
    bool pageBusy() const { return pageBusy_; }
    bool listenBusy() const { return listenBusy_; }
    int wordIndex() const { return wordIndex_; }
    int cycleState() const { return cycleState_; }
    int tapCount() const { return tapCount_; }
    engine::Sprite* animal() const { return animal_; }
    engine::SpriteBatchNode* pictureSheet() const { return pictureSheet_; }
    engine::SpriteBatchNode* wordSheet() const { return wordSheet_; }
    // The stored animation of that name, null once the layer has left the stage.
    engine::Action* animalAction(const std::string& name) const;

private:
    void runAnimal(const std::string& name);
    void turnPage(bool next);
    void blinkPageButton(int tag, const char* stem);
    void showOnly(engine::Node* sheet, int shown);
    engine::Node* pageButton(int tag) const;
    void showPageButton(int tag, bool shown);

    bool pageBusy_ = false;
    bool listenBusy_ = false;
    engine::SpriteBatchNode* pictureSheet_ = nullptr;
    engine::SpriteBatchNode* wordSheet_ = nullptr;
    engine::Sprite* animal_ = nullptr;
    bool isLion_ = true;
    std::map<std::string, engine::RefPtr<engine::Action>> animalActions_;
    int wordIndex_ = 1;
    int tapCount_ = 0;
    int cycleState_ = kIntroduction;
};

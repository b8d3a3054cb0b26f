#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_batch_node.h"

// The practice quiz: the scene says one of the twelve park words and shows its prompt; the child
// drags the matching card of three into the answer slot. Each word is asked twice, 24 questions in
// all; a wrong card goes back to its place. After the 24th right answer the win celebration follows.
class SKPractice : public engine::Layer {
public:
    static engine::Scene* scene();
    static SKPractice* create();

    SKPractice();
    ~SKPractice() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override { backPress(nullptr); }

    // Asks the next question, or ends the quiz.
    void initQuestion();
    // Touching the prompt repeats the word again.
    void switchSay();
    // Back to the home scene.
    void backPress(engine::MenuItem* item);

    engine::SpriteBatchNode* sheet() const { return sheet_; }
    // The word numbers still to ask, front first.
    const std::vector<int>& questionQueue() const { return questionQueue_; }
    int answer() const { return answer_; }
    bool canSay() const { return canSay_; }
    bool canPick() const { return canPick_; }

private:
    void setShown(int tag, bool shown);
    void playWord(int word);

    engine::SpriteBatchNode* sheet_ = nullptr;
    std::vector<int> questionQueue_;
    int answer_ = 0;
    engine::Point pickPosition_;
    engine::RefPtr<engine::Node> draggedCard_;
    bool canSay_ = false;
    bool canPick_ = false;
};

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

// The grown-up gate: a small panel over the dimmed page that asks for the product of two numbers
// from 3 to 9, in digits ("7 × 6 = ?"), answered with two taps on a pad of ten digit keys. The
// right answer lets the grown-up through; a wrong answer, the close button, the back key or 20 s
// without an answer close it. While it is shown it takes every touch and the back key, so nothing
// reaches the page below. It logs one line when it opens and one when it closes, with the outcome.
class VTGrownUpGate : public engine::ColorLayer {
public:
    using Passed = std::function<void()>;

    static constexpr int kTag = 253;
    static constexpr int kZOrder = 1001;     // above the banner
    static constexpr int kKeyTagBase = 100;  // key d has the tag kKeyTagBase + d
    static constexpr int kCloseTag = 90;
    static constexpr float kTimeout = 20.0f;

    // Opens a gate with new numbers over `page`; `passed` runs once, when the answer is right.
    // Null (with one log line) when there is no page or the gate's panel cannot be drawn.
    static VTGrownUpGate* open(engine::Node* page, Passed passed);

    VTGrownUpGate();
    ~VTGrownUpGate() override;

    int first() const { return first_; }
    int second() const { return second_; }
    // The digits entered so far.
    const std::string& entered() const { return entered_; }
    engine::MenuItem* key(int digit) const { return keys_.at(digit); }
    engine::MenuItem* closeButton() const { return closeButton_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void keyBackClicked() override;

protected:
    int touchPriority() const override;
    bool swallowsTouches() const override { return true; }
    bool takesBackKeyAlone() const override { return true; }

private:
    bool build();
    engine::MenuItem* itemAt(engine::Touch* touch) const;
    void enterDigit(int digit);
    void judge();
    void timeOut();
    void close(const char* outcome);

    Passed passed_;
    int first_ = 0;
    int second_ = 0;
    std::string entered_;
    engine::Sprite* panel_ = nullptr;
    std::vector<engine::MenuItem*> keys_;  // by digit
    engine::MenuItem* closeButton_ = nullptr;
    std::vector<engine::Label*> slots_;    // the answer's two digits
    engine::MenuItem* tracked_ = nullptr;  // the key or button a finger holds
    int trackedTouch_ = -1;
    bool closed_ = false;
};

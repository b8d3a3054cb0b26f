#pragma once

#include "engine/core/touch.h"
#include "engine/scene/node.h"

namespace engine {

// A full-window container placed by its lower-left corner. While on the stage and touch-enabled it
// is a targeted touch delegate (priority and swallowing set by `touchPriority`/`swallowsTouches`);
// while keypad-enabled it receives the back key.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    Layer();
    ~Layer() override;

    // On while on the stage registers now; on while off the stage waits for the enter; off removes.
    // Switching to the state it is already in does nothing.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch*) override { return false; }
    void keyBackClicked() override {}
    Ref* delegateObject() override { return this; }

protected:
    virtual int touchPriority() const { return 0; }
    virtual bool swallowsTouches() const { return false; }
    // True for a panel over a scene that keeps the back key from the layers below while it is shown.
    virtual bool takesBackKeyAlone() const { return false; }

private:
    void registerTouch();
    void unregisterTouch();
    void registerKeypad();
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

// A layer filled with one colour (alpha included), of a given size, placed by its lower-left corner.
class ColorLayer : public Layer {
public:
    ColorLayer(Color4B color, float width, float height);
    Color4B fillColor() const { return {color().r, color().g, color().b, opacity()}; }
};

}  // namespace engine

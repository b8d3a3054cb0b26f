#pragma once

#include <memory>

#include "engine/core/touch.h"

namespace engine {

// Targeted touch dispatch. Delegates are asked in priority order (lower first, equal priorities in
// registration order). A delegate that claims a touch gets its moves and end; one that claims and
// swallows hides the touch from every delegate after it. Delegates added or removed while a touch
// is dispatched take effect when that dispatch ends; a delegate removed meanwhile gets no further
// phases, and one removed and added again within the dispatch simply stays registered.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(TouchDelegate* delegate) const;
    // Cancels every touch in progress for the delegates that claimed it, so a panel that opens over
    // a scene takes the screen from the fingers already down: their later moves and ends reach no one.
    void cancelAllTouches();
    // While off (during a transition), touches are dropped.
    void setDispatchEnabled(bool enabled);
    bool isDispatchEnabled() const;

    // Touches in design points.
    void touchBegan(int id, Point location);
    void touchMoved(int id, Point location);
    void touchEnded(int id, Point location);
    void touchCancelled(int id, Point location);

private:
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Point location, Phase phase);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Sends the back key to every registered keypad delegate, or, while a delegate that takes the key
// alone is registered (a panel shown over a scene), only to the latest such one.
class KeypadDispatcher {
public:
    KeypadDispatcher();
    ~KeypadDispatcher();
    void addDelegate(KeypadDelegate* delegate, bool takesKeyAlone = false);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(KeypadDelegate* delegate) const;
    void dispatchBack();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

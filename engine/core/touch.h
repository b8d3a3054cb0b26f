#pragma once

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// One finger: its id and where it is, in design points (origin bottom left).
class Touch : public Ref {
public:
    Touch(int id, Point location) : id_(id), location_(location), previous_(location), start_(location) {}
    int id() const { return id_; }
    Point location() const { return location_; }
    Point previousLocation() const { return previous_; }
    Point startLocation() const { return start_; }
    void moveTo(Point p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

// A targeted touch delegate: `touchBegan` answers whether it claims the touch; a claimed touch's
// moves and end come to it. The dispatcher holds the delegate's object while it is registered.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    // A cancelled touch ends like any other.
    virtual void touchCancelled(Touch* touch) { touchEnded(touch); }
    virtual Ref* delegateObject() = 0;
};

// The back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual Ref* delegateObject() = 0;
};

}  // namespace engine

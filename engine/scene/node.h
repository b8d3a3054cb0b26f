#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Action;

// A key that names one scheduled step of a target, so it can be unscheduled again.
using ScheduleKey = std::string;

// A node of the scene tree: geometry, children in z then insertion order, tags, stage state,
// and per-node control of actions and scheduled steps.
class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    Node();
    ~Node() override;

    // Geometry. Rotation is in degrees, clockwise positive.
    Point position() const { return position_; }
    virtual void setPosition(Point p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point a) { anchor_ = a; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale; meaningful when both axes agree.
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    // Layers, scenes and menus are placed by their lower-left corner and scale about their anchor.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoresAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }

    // Appearance.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    unsigned char opacity() const { return opacity_; }
    virtual void setOpacity(unsigned char o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    // Tree. Children are kept in z-order, equal z in the order they were added (or re-ordered).
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    // Detaches from the parent; cleanup stops the node's (and its descendants') actions and steps.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    // Removing a tag that is not there does nothing.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);
    // The first child with that tag in child order, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }
    int zOrder() const { return z_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Transforms. The bounding box is in the parent's space and encloses the scaled, rotated content.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Rect boundingBox() const;
    Point convertToNodeSpace(Point world) const;
    Point convertToWorldSpace(Point local) const;
    Point anchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }

    // Stage. A node is running between its enter and exit; enter and exit reach every descendant.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops every action and scheduled step of this node and its descendants.
    void cleanup();

    // Actions. An action run on a node that is not on the stage waits until it enters; it does not
    // keep the node alive.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;

    // Scheduled steps. The first call comes one interval after the node is on the stage and the
    // step is scheduled, then one every interval (0: every frame); `repeat` extra calls after the first
    // (-1 for ever), the first after `delay` when given.
    void schedule(const ScheduleKey& key, std::function<void(float)> step, float interval = 0,
                  int repeat = -1, float delay = -1);
    void scheduleOnce(const ScheduleKey& key, std::function<void(float)> step, float delay);
    void unschedule(const ScheduleKey& key);
    void unscheduleAll();
    bool isScheduled(const ScheduleKey& key) const;
    template <class T>
    void schedule(void (T::*member)(float), float interval = 0) {
        T* self = static_cast<T*>(this);
        schedule(
            memberKey(member), [self, member](float dt) { (self->*member)(dt); }, interval);
    }
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce(
            memberKey(member), [self, member](float dt) { (self->*member)(dt); }, delay);
    }
    template <class T>
    void unschedule(void (T::*member)(float)) {
        unschedule(memberKey(member));
    }
    template <class M>
    static ScheduleKey memberKey(M member) {
        return ScheduleKey(reinterpret_cast<const char*>(&member), sizeof(member));
    }

    // The node's own class name without namespaces ("Sprite", "VTMainScene"), for dumps and the event log.
    std::string className() const;

    // Visits this node and its visible descendants in drawing order (children with z < 0 first).
    void visit(const std::function<void(const Node&, const Affine& world)>& draw) const;

protected:
    std::vector<RefPtr<Node>> children_;

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    void visit(const std::function<void(const Node&, const Affine&)>& draw, const Affine& parentWorld) const;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    Color3B color_;
    int z_ = 0;
    int tag_ = kNoTag;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    bool running_ = false;
};

}  // namespace engine

/*
 * Keeps a tree of nodes: a parent owns its children through counted references, while a child
 * points back with a plain pointer. The children stay sorted by z, and both drawing and tag lookup
 * walk them in that order. World placement is worked out on demand by multiplying local transforms
 * up to the root. Entering and leaving the stage pass down the tree and resume or pause the
 * actions and steps that two shared managers hold for each node.
 */
#include "engine/scene/node.h"

#include <cxxabi.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/core/scheduler.h"
#include "engine/scene/touch_box_probe.h"

namespace engine {

namespace {
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    ActionManager::shared().forgetTarget(this);
    Scheduler::shared().forgetTarget(this);
    // A child referenced elsewhere outlives this node, and a stale parent_ would be followed by
    // nodeToWorldTransform and removeFromParent.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this) return;
    // The old parent may hold the only reference: keep the child alive while it moves.
    RefPtr<Node> keep = child;
    // Moving passes false, so actions and steps survive: exit pauses them and the next enter
    // resumes them.
    if (child->parent_) child->removeFromParent(false);
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = nextArrival();
    // Needs children_ already sorted, so z_ is written nowhere else. With z values -1, 0, 0, 2, a
    // new 0 goes in at index 3, behind its equals.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const RefPtr<Node>& n) { return zz < n->z_; });
    children_.insert(it, RefPtr<Node>(child));
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), RefPtr<Node>(child));
    if (it == children_.end()) return;
    // The erase may drop the last other reference before insertChild uses the child.
    RefPtr<Node> keep = *it;
    children_.erase(it);
    insertChild(child, z);
}

void Node::detachChild(size_t index, bool cleanupChild) {
    RefPtr<Node> child = children_[index];
    // Exit runs while the child is still linked, so an override can reach its parent. Overrides
    // may also change children_, which makes index stale from here on.
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    // The child may have been detached again by its own exit step.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), RefPtr<Node>(child));
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // Each removal shrinks children_, so the loop needs a copy. A child that an earlier exit
    // already removed is not found by removeChild and is skipped.
    auto all = children_;
    for (auto& child : all) removeChild(child.get(), cleanupChildren);
}

Node* Node::getChildByTag(int tag) const {
    // kNoTag is the default tag, so a search for it would match the first untagged child.
    if (tag == kNoTag) return nullptr;
    for (auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

Affine Node::nodeToParentTransform() const {
    Point anchorPts = anchorPointInPoints();
    // With size 100x50, anchor (0.5, 0.5) and position (10, 20), ignoring the anchor gives origin
    // (60, 45). At scale 1, tx is 60 - 50 = 10, the corner; at scale 2 it is -40, and the centre
    // stays at 60.
    Point origin = ignoreAnchor_ ? position_ + anchorPts : position_;
    float radians = rotation_ * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    // translate(origin) * rotate(clockwise) * scale * translate(-anchor)
    Affine t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    t.tx = origin.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = origin.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // The parent goes on the left, so a point passes through the innermost transform first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    Rect box = nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
    TouchBoxProbe::asked(*this, box);
    return box;
}

Point Node::convertToNodeSpace(Point world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Point Node::convertToWorldSpace(Point local) const {
    return nodeToWorldTransform().apply(local);
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The demangled buffer comes from malloc, so it is copied here before being freed; freeing
    // null does nothing.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Node::onEnter() {
    // Set before the children enter, so a child added meanwhile is entered by addChild at once.
    // The loop's checks then skip children already entered or moved away.
    running_ = true;
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
    auto snapshot = children_;
    for (auto& child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
    auto snapshot = children_;
    for (auto& child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    // Unlike onExit, this discards actions and steps, so entering again does not bring them back.
    stopAllActions();
    unscheduleAll();
    auto snapshot = children_;
    for (auto& child : snapshot) child->cleanup();
}

Action* Node::runAction(Action* action) {
    ActionManager::shared().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    ActionManager::shared().removeAllActions(this);
}

void Node::stopAction(Action* action) {
    ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::shared().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::shared().getActionByTag(tag, const_cast<Node*>(this));
}

int Node::numberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActions(const_cast<Node*>(this));
}

void Node::schedule(const ScheduleKey& key, std::function<void(float)> step, float interval, int repeat,
                    float delay) {
    Scheduler::shared().schedule(this, key, std::move(step), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const ScheduleKey& key, std::function<void(float)> step, float delay) {
    // No extra repeats means a single call after the delay.
    schedule(key, std::move(step), 0, 0, delay);
}

void Node::unschedule(const ScheduleKey& key) {
    Scheduler::shared().unschedule(this, key);
}

void Node::unscheduleAll() {
    Scheduler::shared().unscheduleAll(this);
}

bool Node::isScheduled(const ScheduleKey& key) const {
    return Scheduler::shared().isScheduled(const_cast<Node*>(this), key);
}

void Node::visit(const std::function<void(const Node&, const Affine&)>& draw) const {
    // Starting below the root still gives true world transforms, but hidden ancestors are not
    // consulted.
    Affine parentWorld = parent_ ? parent_->nodeToWorldTransform() : Affine();
    visit(draw, parentWorld);
}

void Node::visit(const std::function<void(const Node&, const Affine&)>& draw,
                 const Affine& parentWorld) const {
    // Hiding a node hides its whole subtree.
    if (!visible_) return;
    Affine world = parentWorld * nodeToParentTransform();
    size_t i = 0;
    // Both loops share i and rely on the z sort: with children at -2, -1, 0, 3, this node draws
    // between -1 and 0. They walk children_ itself, so draw must not add or remove children.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(draw, world);
    draw(*this, world);
    for (; i < children_.size(); ++i) children_[i]->visit(draw, world);
}

}  // namespace engine

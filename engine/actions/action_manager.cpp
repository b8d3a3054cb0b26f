#include "engine/actions/action_manager.h"

#include <algorithm>
#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace engine {

struct TargetActions {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
};

struct ActionManager::Impl {
    std::vector<std::shared_ptr<TargetActions>> targets;

    std::shared_ptr<TargetActions> find(const Node* target) const {
        for (auto& t : targets)
            if (t->target.get() == target) return t;
        return nullptr;
    }
    void dropEmpty() {
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [](const std::shared_ptr<TargetActions>& t) { return t->actions.empty(); }),
                      targets.end());
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager& ActionManager::shared() {
    static ActionManager* manager = new ActionManager;
    return *manager;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto entry = impl_->find(target);
    if (!entry) {
        entry = std::make_shared<TargetActions>();
        entry->target = target;
        entry->paused = paused;
        impl_->targets.push_back(entry);
    }
    // Running the same action object again restarts it rather than running it twice.
    auto& list = entry->actions;
    RefPtr<Action> keep = action;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    list.push_back(keep);
    action->startWithTarget(target);
}

static void stopAll(std::vector<RefPtr<Action>>& actions) {
    auto removed = std::move(actions);
    actions.clear();
    for (auto& a : removed) a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : impl_->targets) {
        auto& list = entry->actions;
        auto it = std::find(list.begin(), list.end(), RefPtr<Action>(action));
        if (it != list.end()) {
            RefPtr<Action> keep = *it;
            list.erase(it);
            keep->stop();
            break;
        }
    }
    impl_->dropEmpty();
}

void ActionManager::removeAllActions(Node* target) {
    auto entry = impl_->find(target);
    if (!entry) return;
    stopAll(entry->actions);
    impl_->dropEmpty();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto entry = impl_->find(target);
    if (!entry) return;
    auto& list = entry->actions;
    auto it = std::find_if(list.begin(), list.end(), [tag](const RefPtr<Action>& a) { return a->tag() == tag; });
    if (it != list.end()) {
        RefPtr<Action> keep = *it;
        list.erase(it);
        keep->stop();
    }
    impl_->dropEmpty();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto entry = impl_->find(target);
    if (!entry) return nullptr;
    for (auto& a : entry->actions)
        if (a->tag() == tag) return a.get();
    return nullptr;
}

int ActionManager::numberOfRunningActions(Node* target) const {
    auto entry = impl_->find(target);
    return entry ? static_cast<int>(entry->actions.size()) : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (auto entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (auto entry = impl_->find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    // Snapshots keep every target and action alive through its step, even when a call-back
    // step removes its own node (and with it the node's actions).
    auto targets = impl_->targets;
    for (auto& entry : targets) {
        if (entry->paused) continue;
        RefPtr<Node> keepTarget = entry->target;
        auto actions = entry->actions;
        for (auto& action : actions) {
            auto& live = entry->actions;
            if (std::find(live.begin(), live.end(), action) == live.end()) continue;
            if (entry->paused) break;
            action->step(dt);
            if (action->isDone()) {
                auto it = std::find(live.begin(), live.end(), action);
                if (it != live.end()) {
                    live.erase(it);
                    action->stop();
                }
            }
        }
    }
    impl_->dropEmpty();
}

void ActionManager::reset() {
    auto targets = std::move(impl_->targets);
    impl_->targets.clear();
    for (auto& entry : targets) stopAll(entry->actions);
}

}  // namespace engine

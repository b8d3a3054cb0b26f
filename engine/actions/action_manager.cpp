#include "engine/actions/action_manager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/node.h"
#include "engine/scene/stage_hold.h"

namespace engine {

namespace {

struct ActionSlot {
    RefPtr<Action> action;
    std::uint64_t addedIn;  // the update during which it was added: it first steps in a later one
    bool removed = false;
};

// A target's actions, the target held while it is on the stage; its entry is forgotten once it is gone.
struct TargetEntry : StageHold {
    std::vector<ActionSlot> slots;  // in the order the actions were run
    std::size_t live = 0;           // slots not removed
    bool hasRemoved = false;
};

}  // namespace

// Removed actions and targets stay in place, marked, until the end of the update (or at once outside
// one): so a step may remove anything, its own node and action included, and both live on to the
// end of the update.
struct ActionManager::Impl {
    std::vector<std::unique_ptr<TargetEntry>> entries;  // in the order the targets got their first action
    std::unordered_map<const Node*, TargetEntry*> byTarget;
    std::uint64_t updates = 0;
    bool updating = false;
    bool hasRemoved = false;

    TargetEntry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    int indexOf(const TargetEntry& entry, const Action* action) const {
        for (std::size_t i = 0; i < entry.slots.size(); ++i)
            if (!entry.slots[i].removed && entry.slots[i].action.get() == action) return static_cast<int>(i);
        return -1;
    }

    void remove(TargetEntry& entry, std::size_t index) {
        ActionSlot& slot = entry.slots[index];
        RefPtr<Action> keep = slot.action;  // stop() may reach the manager again
        slot.removed = true;
        --entry.live;
        entry.hasRemoved = hasRemoved = true;
        keep->stop();
    }

    void compactUnlessUpdating() {
        if (updating || !hasRemoved) return;
        hasRemoved = false;
        // Letting go of an action may destroy what it held (a call-back's target), and destructors
        // may come back here: they run only at the end, when the lists are consistent again.
        std::vector<RefPtr<Action>> released;
        for (auto& entry : entries) {
            if (!entry->hasRemoved) continue;
            entry->hasRemoved = false;
            auto& slots = entry->slots;
            for (auto& slot : slots)
                if (slot.removed) released.push_back(std::move(slot.action));
            slots.erase(
                std::remove_if(slots.begin(), slots.end(), [](const ActionSlot& s) { return s.removed; }),
                slots.end());
        }
        auto firstEmpty =
            std::stable_partition(entries.begin(), entries.end(),
                                  [](const std::unique_ptr<TargetEntry>& e) { return e->live > 0; });
        for (auto it = firstEmpty; it != entries.end(); ++it) {
            if ((*it)->target) byTarget.erase((*it)->target);
            (*it)->letGo();
        }
        entries.erase(firstEmpty, entries.end());
        released.clear();
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager& ActionManager::shared() {
    static ActionManager* manager = new ActionManager;
    return *manager;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    RefPtr<Action> keep = action;
    // An action runs on one node at a time: running it again, here or elsewhere, ends the earlier run.
    if (TargetEntry* previous = impl_->find(action->target())) {
        int index = impl_->indexOf(*previous, action);
        if (index >= 0) impl_->remove(*previous, static_cast<std::size_t>(index));
    }
    TargetEntry* entry = impl_->find(target);
    if (!entry) {
        auto created = std::make_unique<TargetEntry>();
        created->target = target;
        if (!paused) created->hold();
        entry = created.get();
        impl_->entries.push_back(std::move(created));
        impl_->byTarget[target] = entry;
    }
    entry->slots.push_back(ActionSlot{keep, impl_->updates});
    ++entry->live;
    action->startWithTarget(target);
    impl_->compactUnlessUpdating();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = impl_->find(action->target());
    if (!entry) return;
    int index = impl_->indexOf(*entry, action);
    if (index >= 0) impl_->remove(*entry, static_cast<std::size_t>(index));
    impl_->compactUnlessUpdating();
}

void ActionManager::removeAllActions(Node* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    const std::size_t count = entry->slots.size();
    for (std::size_t i = 0; i < count; ++i)
        if (!entry->slots[i].removed) impl_->remove(*entry, i);
    impl_->compactUnlessUpdating();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (!entry->slots[i].removed && entry->slots[i].action->tag() == tag) {
            impl_->remove(*entry, i);
            break;
        }
    }
    impl_->compactUnlessUpdating();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    TargetEntry* entry = impl_->find(target);
    if (!entry) return nullptr;
    for (auto& slot : entry->slots)
        if (!slot.removed && slot.action->tag() == tag) return slot.action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActions(Node* target) const {
    TargetEntry* entry = impl_->find(target);
    return entry ? static_cast<int>(entry->live) : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = impl_->find(target)) entry->letGo();
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = impl_->find(target)) entry->hold();
}

void ActionManager::forgetTarget(Node* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    impl_->byTarget.erase(target);
    entry->target = nullptr;
    // The node is going: its actions are let go without their own stop steps, which would touch it.
    for (auto& slot : entry->slots) {
        if (slot.removed) continue;
        slot.removed = true;
        --entry->live;
        slot.action->Action::stop();
    }
    entry->hasRemoved = impl_->hasRemoved = true;
    impl_->compactUnlessUpdating();
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    const std::uint64_t now = ++m.updates;
    m.updating = true;
    // Indexes, not iterators: steps may add targets and actions (which wait for the next update).
    const std::size_t targets = m.entries.size();
    for (std::size_t e = 0; e < targets; ++e) {
        TargetEntry& entry = *m.entries[e];
        for (std::size_t i = 0; i < entry.slots.size() && !entry.paused; ++i) {
            if (entry.slots[i].removed || entry.slots[i].addedIn == now) continue;
            Action* action = entry.slots[i].action.get();
            action->step(dt);
            if (!entry.slots[i].removed && action->isDone()) m.remove(entry, i);
        }
    }
    m.updating = false;
    m.compactUnlessUpdating();
}

void ActionManager::reset() {
    for (std::size_t e = 0; e < impl_->entries.size(); ++e) {
        TargetEntry& entry = *impl_->entries[e];
        for (std::size_t i = 0; i < entry.slots.size(); ++i)
            if (!entry.slots[i].removed) impl_->remove(entry, i);
    }
    impl_->compactUnlessUpdating();
}

}  // namespace engine

/*
 * Keeps one entry per node, holding that node's timers by key, and advances them once per
 * update(). The entry also carries the hold on its node: taken when the node is scheduled unpaused
 * or resumed, released on pause or when its last timer goes. update() walks copies of the lists,
 * so steps may change the real ones freely. For that reason a dropped timer or node is also marked
 * in the shared objects, where the running loop checks for it.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/base/task_queue.h"
#include "engine/scene/node.h"
#include "engine/scene/stage_hold.h"

namespace engine {

namespace {
// Frame times are sums of 1/60 s; a tick due "at" an interval must not slip a frame on rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Timer {
    std::string key;
    std::function<void(float)> step;
    double interval = 0;
    double elapsed = 0;
    // Negative means no separate first delay: the first call then waits one interval.
    double firstDelay = -1;
    // Calls left after the next one: 0 makes the next call the last, and a negative value never
    // runs out. A repeat of 2 goes 2, 1, 0 and gives three calls.
    int repeatsLeft = -1;
    bool fired = false;
    // Tells an update() that still has this timer in its copy to skip it.
    bool removed = false;
};

// A node's timers, the node held while it is on the stage.
struct TargetTimers : StageHold {
    std::vector<std::shared_ptr<Timer>> timers;
};

struct Scheduler::Impl {
    std::vector<std::shared_ptr<TargetTimers>> targets;

    std::shared_ptr<TargetTimers> find(const Node* target) const {
        for (auto& t : targets)
            if (t->target == target) return t;
        return nullptr;
    }
    // Lets go explicitly, since a snapshot in update() may keep the entry alive after it leaves
    // the list.
    void dropEmpty() {
        auto empty = [](const std::shared_ptr<TargetTimers>& t) { return t->timers.empty(); };
        for (auto& t : targets)
            if (empty(t)) t->letGo();
        targets.erase(std::remove_if(targets.begin(), targets.end(), empty), targets.end());
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}

Scheduler& Scheduler::shared() {
    // Never deleted, so it can still be called while other static objects are destroyed at exit.
    static Scheduler* scheduler = new Scheduler;
    return *scheduler;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> step,
                         float interval, int repeat, float delay, bool paused) {
    if (!target) return;
    auto entry = impl_->find(target);
    if (!entry) {
        entry = std::make_shared<TargetTimers>();
        entry->target = target;
        // `paused` counts only for a new entry; a node that already has timers keeps its present
        // state.
        if (!paused) entry->hold();
        impl_->targets.push_back(entry);
    }
    for (auto& timer : entry->timers) {
        if (timer->key == key && !timer->removed) {
            // Elapsed time, first delay and repeats left are kept, so this does not restart the
            // timer. With 0.4 s elapsed and the first delay past, a new interval of 0.5 s fires
            // after another 0.1 s.
            timer->interval = std::max(0.0f, interval);
            timer->step = std::move(step);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->step = std::move(step);
    timer->interval = std::max(0.0f, interval);
    timer->firstDelay = delay;
    timer->repeatsLeft = repeat;
    entry->timers.push_back(timer);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    auto entry = impl_->find(target);
    if (!entry) return;
    for (auto it = entry->timers.begin(); it != entry->timers.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->removed = true;
            entry->timers.erase(it);
            break;
        }
    }
    if (entry->timers.empty()) impl_->dropEmpty();
}

void Scheduler::unscheduleAll(Node* target) {
    auto entry = impl_->find(target);
    if (!entry) return;
    for (auto& timer : entry->timers) timer->removed = true;
    entry->timers.clear();
    impl_->dropEmpty();
}

bool Scheduler::isScheduled(Node* target, const std::string& key) const {
    auto entry = impl_->find(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const std::shared_ptr<Timer>& t) { return t->key == key; });
}

void Scheduler::pauseTarget(Node* target) {
    if (auto entry = impl_->find(target)) entry->letGo();
}

void Scheduler::resumeTarget(Node* target) {
    if (auto entry = impl_->find(target)) entry->hold();
}

// The cleared target also makes an update() in progress skip the rest of this node's timers.
void Scheduler::forgetTarget(Node* target) {
    auto entry = impl_->find(target);
    if (!entry) return;
    // Off the stage, so not held; its timers go without touching it.
    entry->target = nullptr;
    for (auto& timer : entry->timers) timer->removed = true;
    entry->timers.clear();
    impl_->dropEmpty();
}

void Scheduler::update(float dt) {
    ActionManager::shared().update(dt);

    // Work on a snapshot: steps may schedule, unschedule or destroy targets while we run.
    auto snapshot = impl_->targets;
    for (auto& entry : snapshot) {
        if (entry->paused || !entry->target) continue;
        RefPtr<Node> keepAlive(entry->target);
        // A timer added by a step is not in this copy, so it first advances on the next frame.
        auto timers = entry->timers;
        for (auto& timer : timers) {
            if (timer->removed || entry->paused || !entry->target) continue;
            timer->elapsed += dt;
            double due = (!timer->fired && timer->firstDelay >= 0) ? timer->firstDelay : timer->interval;
            if (timer->elapsed + kTimeEpsilon < due) continue;
            float passed = static_cast<float>(timer->elapsed);
            // Carries the overshoot into the next round: an interval of 0.5 s reached at 0.51 s
            // leaves 0.01 s. The max guards against a tiny negative rest when the epsilon let the
            // timer fire early.
            timer->elapsed = timer->interval > 0 ? std::max(0.0, timer->elapsed - due) : 0.0;
            if (timer->elapsed > timer->interval) timer->elapsed = 0;  // never fire twice for one frame
            timer->fired = true;
            bool last = timer->repeatsLeft == 0;
            if (timer->repeatsLeft > 0) --timer->repeatsLeft;
            auto step = timer->step;  // the step may unschedule (and so destroy) its own timer
            // Dropped before the call, so a last step can schedule its own key again as a new
            // timer.
            if (last) unschedule(entry->target, timer->key);
            step(passed);
        }
    }
    impl_->dropEmpty();

    // Comes after the timers, so a timer scheduled by a completion first advances on the next
    // frame.
    completionQueue().drain();
}

void Scheduler::reset() {
    // The list is emptied before any hold is released, so a node destroyed by letGo() that calls
    // back into the scheduler finds no entry to change.
    auto targets = std::move(impl_->targets);
    impl_->targets.clear();
    for (auto& entry : targets) {
        for (auto& timer : entry->timers) timer->removed = true;
        entry->letGo();
    }
}

}  // namespace engine

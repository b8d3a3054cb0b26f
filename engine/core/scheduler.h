#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

// Timed steps of nodes, advanced once a frame by the director. A node's steps are paused while it
// is off the stage. Like the action manager, the scheduler holds a node with steps while it is on
// the stage (so a step may remove its own node, which lives to the end of the frame), and lets go
// of it when it leaves: a node off the stage goes when its last owner lets go, its steps with it.
class Scheduler {
public:
    static Scheduler& shared();

    // The first call comes `delay` seconds after scheduling when delay >= 0, else one interval;
    // then one every interval (0: every frame). `repeat` counts calls after the first; -1 for ever.
    // Scheduling a key that is already scheduled updates its interval and keeps one timer.
    void schedule(Node* target, const std::string& key, std::function<void(float)> step, float interval,
                  int repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(Node* target, const std::string& key) const;
    // Off the stage: paused and no longer held. On the stage again: running and held.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // The node is being destroyed: its steps are dropped.
    void forgetTarget(Node* target);

    // One frame: actions, then timers, then the worker threads' completions.
    void update(float dt);
    // Forgets every timer (tests start from a clean scheduler).
    void reset();

private:
    Scheduler();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

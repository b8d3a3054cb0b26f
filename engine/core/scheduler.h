#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/ref.h"

namespace engine {

// Timed steps of targets, advanced once a frame by the director. A target's steps are paused
// while it is off the stage. The scheduler holds its targets while they have steps.
class Scheduler {
public:
    static Scheduler& shared();

    // The first call comes `delay` seconds after scheduling when delay >= 0, else one interval;
    // then one every interval (0: every frame). `repeat` counts calls after the first; -1 for ever.
    // Scheduling a key that is already scheduled updates its interval and keeps one timer.
    void schedule(Ref* target, const std::string& key, std::function<void(float)> step, float interval,
                  int repeat, float delay, bool paused);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleAll(Ref* target);
    bool isScheduled(Ref* target, const std::string& key) const;
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);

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

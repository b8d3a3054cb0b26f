#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace engine {

// A locked queue of work for the drawing thread. Worker threads post; the drawing thread
// drains it once a frame, so game code never takes a lock.
class TaskQueue {
public:
    void post(std::function<void()> task);
    // Posts unless `limit` tasks are already waiting; false when the task was dropped.
    bool tryPost(std::function<void()> task, std::size_t limit);
    // Marks the tasks waiting now: the next drain runs only them, and tasks posted after the mark
    // wait for the drain after it. The director marks the completions as a frame begins, so a
    // worker's completion lands on the first frame that begins after it came, whether it came
    // before or during the frame's own drain: thread timing cannot move it to an earlier frame.
    void mark();
    // Runs every task posted before the call (before the mark, when one is set); tasks posted
    // meanwhile wait for the next drain.
    std::size_t drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::optional<std::size_t> marked_;
};

// Completions of the engine's own worker threads (texture loads, HTTP responses), drained by
// the scheduler's step of each frame.
TaskQueue& completionQueue();

}  // namespace engine

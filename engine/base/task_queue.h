#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// A locked queue of work for the drawing thread. Worker threads post; the drawing thread
// drains it once a frame, so game code never takes a lock.
class TaskQueue {
public:
    void post(std::function<void()> task);
    // Posts unless `limit` tasks are already waiting; false when the task was dropped.
    bool tryPost(std::function<void()> task, std::size_t limit);
    // Runs every task posted before the call; tasks posted meanwhile wait for the next drain.
    std::size_t drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// Completions of the engine's own worker threads (texture loads, HTTP responses), drained by
// the scheduler's step of each frame.
TaskQueue& completionQueue();

}  // namespace engine

/*
 * Carries closures from the threads that post them to the one that drains. Posts append to one
 * deque under the mutex; a drain takes its batch out under the lock and runs it after letting go.
 */
#include "engine/base/task_queue.h"

#include <iterator>

namespace engine {

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

bool TaskQueue::tryPost(std::function<void()> task, std::size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tasks_.size() >= limit) return false;
    tasks_.push_back(std::move(task));
    return true;
}

void TaskQueue::mark() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A mark of 0 is still a mark: the next drain then runs nothing, even if tasks have come
    // since.
    marked_ = tasks_.size();
}

std::size_t TaskQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (marked_) {
            // Only the tasks waiting at the mark; tasks can only have been added behind them.
            auto end = tasks_.begin() + static_cast<std::ptrdiff_t>(*marked_);
            batch.assign(std::make_move_iterator(tasks_.begin()), std::make_move_iterator(end));
            tasks_.erase(tasks_.begin(), end);
            marked_.reset();
        } else {
            batch.swap(tasks_);
        }
    }
    // Runs unlocked, so a task may post to this same queue without deadlock.
    for (auto& task : batch) task();
    return batch.size();
}

bool TaskQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

TaskQueue& completionQueue() {
    static TaskQueue* queue = new TaskQueue;
    return *queue;
}

}  // namespace engine

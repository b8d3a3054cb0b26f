#include "engine/base/task_queue.h"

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

std::size_t TaskQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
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

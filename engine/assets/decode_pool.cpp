/*
 * Decodes pictures on worker threads from bytes given or read through FileUtils. Tasks wait in one
 * queue; a worker takes the front one, runs its job, then its callback, and lowers the in-flight
 * count that waitUntilIdle watches. The pool's mutex guards the queue, count and flags, while a
 * job's own mutex guards its finished flag.
 */
#include "engine/assets/decode_pool.h"

#include <algorithm>
#include <utility>

#include "engine/assets/file_utils.h"

namespace engine {

// bytes_ is declared before readFile_, so it already holds the moved bytes when tested; an empty
// vector means the file gets read.
DecodeJob::DecodeJob(std::string path, std::vector<std::uint8_t> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)), readFile_(bytes_.empty()) {}

bool DecodeJob::finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void DecodeJob::waitUntilFinished() const {
    std::unique_lock<std::mutex> lock(mutex_);
    finishedSignal_.wait(lock, [this] { return finished_; });
}

void DecodeJob::run() {
    if (!cancelled_) {
        found = !readFile_ || FileUtils::shared().readFile(path_, bytes_, error);
        if (found) result = decodeImage(bytes_, image, error);
        if (result == ImageResult::decoded && keep_ && !keep_(bytes_)) {
            dropped = true;
            result = ImageResult::unreadable;
            image = DecodedImage();
            error = "not kept";
        }
    } else {
        error = "cancelled";
    }
    // Swapping with a temporary frees the memory, which clear() would keep; the keep step above
    // still needs the bytes.
    std::vector<std::uint8_t>().swap(bytes_);
    finish();
}

void DecodeJob::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    finishedSignal_.notify_all();
}

DecodePool::DecodePool() = default;

DecodePool::~DecodePool() {
    shutdown();
}

unsigned DecodePool::workerCount() {
    unsigned hardware = std::thread::hardware_concurrency();
    // One hardware thread is left over: 8 gives 7, capped to 4; 3 gives 2; 0 (count unknown) gives
    // 1.
    return std::clamp(hardware > 1 ? hardware - 1 : 1u, 1u, 4u);
}

void DecodePool::submit(std::shared_ptr<DecodeJob> job, std::function<void()> onFinished) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back({std::move(job), std::move(onFinished)});
        ++inFlight_;
        if (workers_.empty())
            for (unsigned i = 0; i < workerCount(); ++i) workers_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void DecodePool::work() {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // stopping_ is tested first so that a held pool can still shut down, leaving its queue
            // to shutdown().
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !tasks_.empty()); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        if (task.job) task.job->run();
        if (task.onFinished) task.onFinished();
        // What the task holds goes before it counts as done, so one who waited for the pool to be
        // idle finds nothing of it still held by a worker.
        task = Task{};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --inFlight_;
        }
        idle_.notify_all();
    }
}

void DecodePool::setHeld(bool held) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

void DecodePool::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return inFlight_ == 0; });
}

void DecodePool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Taken out so the joins run without the mutex, which workers need to finish; the emptied
        // vector makes the next submit start new ones.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) worker.join();
    std::deque<Task> unbegun;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
        unbegun.swap(tasks_);
        inFlight_ = 0;
    }
    for (Task& task : unbegun) {
        if (!task.job) continue;
        // Cancelling first makes run() skip reading and decoding, yet still wake the job's
        // waiters.
        task.job->cancel();
        task.job->run();
    }
    idle_.notify_all();
}

}  // namespace engine

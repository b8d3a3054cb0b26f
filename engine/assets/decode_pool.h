#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/image_decoder.h"

namespace engine {

// One picture read and decoded off the drawing thread. A worker fills in the results and then marks
// the job finished; from then on any thread may read them (and one owner may move the image out).
class DecodeJob {
public:
    // A job for the bytes of a file already read, or (none given) for the file at `path`, read through
    // FileUtils (a packaged file from the folder or archive of the resources root, or an ordinary file).
    explicit DecodeJob(std::string path, std::vector<std::uint8_t> bytes = {});

    const std::string& path() const { return path_; }
    bool finished() const;
    void waitUntilFinished() const;
    // The drawing thread no longer wants the pixels: a worker that has not begun the job skips it.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Runs the job on the calling thread instead.
    void runHere() { run(); }
    // Runs on the worker once the pixels have decoded, with the picture's bytes, before the job
    // counts as finished (a downloaded picture written to its file only once it is known to be
    // one). Answering false drops the pixels: `dropped` is set and the result is `unreadable`.
    void setKeepStep(std::function<bool(const std::vector<std::uint8_t>& bytes)> step) {
        keep_ = std::move(step);
    }

    // Results, valid once finished.
    bool found = false;  // the file could be read
    ImageResult result = ImageResult::unreadable;
    DecodedImage image;
    std::string error;
    bool dropped = false;  // the keep step refused the decoded picture

private:
    friend class DecodePool;
    void run();
    void finish();

    std::string path_;
    std::vector<std::uint8_t> bytes_;
    bool readFile_;
    std::function<bool(const std::vector<std::uint8_t>& bytes)> keep_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable finishedSignal_;
    bool finished_ = false;
};

// A few worker threads that run decode jobs in the order they were given: min(4, hardware threads
// - 1), at least one, started with the first job. Each job's `onFinished` runs on its worker once
// the job is finished.
class DecodePool {
public:
    DecodePool();
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    void submit(std::shared_ptr<DecodeJob> job, std::function<void()> onFinished);
    // Runs a task of another kind (a sound's decode) on the same workers, in the same order.
    void run(std::function<void()> task) { submit(nullptr, std::move(task)); }
    // Blocks until every job given so far has finished, its `onFinished` has returned and the pool
    // holds neither any more.
    void waitUntilIdle();
    // Stops the workers after the jobs they are running; the jobs not begun are finished unread (as
    // cancelled, with no `onFinished`; other tasks are dropped), so nothing waits on them for ever.
    // Workers start again with
    // the next one.
    void shutdown();

    // While held, workers begin no new job (tests: a decode that lasts as long as they like).
    // waitUntilIdle would wait for ever meanwhile.
    void setHeld(bool held);

    static unsigned workerCount();

private:
    struct Task {
        std::shared_ptr<DecodeJob> job;
        std::function<void()> onFinished;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    int inFlight_ = 0;  // queued or running, `onFinished` not yet returned
    bool stopping_ = false;
    bool held_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine

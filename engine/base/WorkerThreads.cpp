/*
 * Runs posted jobs from one queue, guarded by mutex_, on worker threads, or on the caller's thread
 * through runWaiting when there are none. Workers sleep on wake_ until a job or the stop flag
 * appears. Jobs start in posting order, but with two workers they may finish in another.
 */
#include "engine/base/WorkerThreads.h"

#include <algorithm>
#include <chrono>

namespace engine {

WorkerThreads::WorkerThreads(int count) {
    if (!kAvailable) return;
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

// Three or more cores give two threads; fewer, or a count of 0 when it is unknown, give one.
WorkerThreads& WorkerThreads::preparing() {
    // Decoding is mostly inflating: two threads prepare a scene in a fraction of the time the
    // one before it stays, and leave the other cores to the game and the rasteriser
    static WorkerThreads threads(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 2));
    return threads;
}

WorkerThreads::~WorkerThreads() {
    {
        // Set under the lock, so a worker cannot check the flag, miss the change and then sleep
        // through the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerThreads::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThreads::runWaiting(double seconds) {
    if (!threads_.empty()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so a job may post another one. The time is checked only between
        // jobs, so a long one overruns the limit.
        job();
    } while (std::chrono::steady_clock::now() < end);
}

void WorkerThreads::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Checked before the queue, which may be empty at this point.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace engine

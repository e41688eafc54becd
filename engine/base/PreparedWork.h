#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace engine {

// A result worked out on a worker thread ahead of need. Whoever moves it out of waiting works
// it out: a worker, or the game thread when it is needed before a worker took it
template <typename T>
class PreparedWork {
public:
    // The game thread does it itself, or leaves it; false when a worker has it already
    bool takeOver() { return claim(TakenOver); }
    // Works it out unless it was taken over
    template <typename Work>
    void runUnlessTaken(Work&& work) {
        if (!claim(Running)) return;
        T result = work();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(result);
            state_ = Done;
        }
        finished_.notify_all();
    }
    bool isDone() const { return state_ == Done; }
    // Never for work taken over
    void waitUntilDone() {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [this] { return state_ == Done; });
    }
    // Waits for it, then moves the result out
    T takeResult() {
        waitUntilDone();
        std::lock_guard<std::mutex> lock(mutex_);
        return std::move(result_);
    }
    // Once done; the worker no longer touches it
    T& result() { return result_; }

private:
    enum State { Waiting, Running, Done, TakenOver };

    bool claim(int by) {
        int expected = Waiting;
        return state_.compare_exchange_strong(expected, by);
    }

    std::atomic<int> state_{Waiting};
    std::mutex mutex_;
    std::condition_variable finished_;
    T result_{};
};

}  // namespace engine

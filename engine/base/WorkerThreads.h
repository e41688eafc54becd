#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that run posted jobs in the order they came. Jobs must not touch the scene or
// the caches, and log only inside logHeldBack: they hand their results back through what they
// captured
class WorkerThreads {
public:
    // A web page without shared memory has no threads
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif

    // With no threads (a count of 0, or none available) jobs wait for runWaiting
    explicit WorkerThreads(int count);
    // The threads that prepare what the scenes ahead need: pictures and skeleton files
    static WorkerThreads& preparing();
    // Jobs that are running finish; the ones still waiting are dropped
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void post(std::function<void()> job);
    // Without threads: runs waiting jobs on this thread in order until about that many seconds
    // went, at least one when any waits. With threads it does nothing
    void runWaiting(double seconds);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine

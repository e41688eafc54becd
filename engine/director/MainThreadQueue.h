#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the game thread by other threads (the host's callbacks); the director runs it at
// the start of its next frame, in the order it was posted
class MainThreadQueue {
public:
    // From any thread
    void post(std::function<void()> work);
    // On the game thread only. Work posted meanwhile waits for the next call
    void runPending();
    // Drops what has not run yet
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine

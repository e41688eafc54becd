#include "engine/director/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(mutex_);
        running.swap(pending_);
    }
    // Outside the lock, so work may post more and host threads are never held up by the game
    for (std::function<void()>& work : running) work();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

}  // namespace engine

/*
 * Notes each reward callback by name together with the thread it came in on, for a test to read
 * back later. Both lists grow under one lock, so entry i of one belongs to entry i of the other,
 * and readers get copies that later callbacks cannot change.
 */
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/PromoDeckRewardListener.h"

namespace bridgetest {

// Keeps which callbacks reached it, in order, and on which threads
class RecordingListener : public PromoDeckRewardListener {
public:
    void onRewardADLoaded() override { note("loaded"); }
    void onRewardAdFailedToLoad() override { note("failed"); }
    void onUserEarnedReward() override { note("earned"); }

    std::vector<std::string> heard() const {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void note(const char* what) {
        std::lock_guard lock(mutex_);
        heard_.push_back(what);
        threads_.push_back(std::this_thread::get_id());
    }

    mutable std::mutex mutex_;
    std::vector<std::string> heard_;
    std::vector<std::thread::id> threads_;
};

}  // namespace bridgetest

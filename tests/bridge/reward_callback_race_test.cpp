#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bridge/PromoDeck.h"
#include "bridge/PromoDeckRewardedAdmobJni.h"

namespace {

// Counts the callbacks it hears. The game thread writes its id, a plain field, just before
// registering it, so a listener pointer handed over without ordering shows up as a race
class CountingListener : public PromoDeckRewardListener {
public:
    void onRewardADLoaded() override { hear(); }
    void onRewardAdFailedToLoad() override { hear(); }
    void onUserEarnedReward() override { hear(); }

    int id = 0;
    std::atomic<int> heard{0};
    std::atomic<long> idSum{0};

private:
    void hear() {
        heard.fetch_add(1, std::memory_order_relaxed);
        idSum.fetch_add(id, std::memory_order_relaxed);
    }
};

void callAllThree() {
    Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardADLoaded(nullptr, nullptr);
    Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardAdFailedToLoad(nullptr,
                                                                                       nullptr);
    Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnUserEarnedReward(nullptr,
                                                                                   nullptr);
}

// Host threads make the callbacks (the exported functions, called directly: no JVM) while the
// game thread keeps preparing, registering and removing listeners
TEST(RewardCallbackRaceTest, CallbacksFromSeveralThreadsWhileTheGameSetsAndRemovesListeners) {
    constexpr int kHostThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<CountingListener> listeners(kRounds);

    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kHostThreads; ++t) {
        hosts.emplace_back([&] {
            while (!stop.load()) {
                callAllThree();
                calls.fetch_add(3);
            }
        });
    }
    for (int round = 0; round < kRounds; ++round) {
        CountingListener& listener = listeners[size_t(round)];
        listener.id = round + 1;
        PromoDeck::setPromoDeckRewardListener(&listener);
        // Some callbacks overlap each registration before the next one
        int seen = calls.load();
        while (calls.load() < seen + 3) std::this_thread::yield();
        if (round % 3 == 0) PromoDeck::removePromoDeckRewardListener();
    }
    stop.store(true);
    for (std::thread& host : hosts) host.join();

    int heard = 0;
    for (const CountingListener& listener : listeners) {
        heard += listener.heard.load();
        // Every call a listener heard saw its own id, never an earlier value
        EXPECT_EQ(listener.idSum.load(), long(listener.heard.load()) * listener.id);
    }
    EXPECT_GT(heard, 0);
    EXPECT_LE(heard, calls.load());

    // Once removed, nobody hears anything
    PromoDeck::removePromoDeckRewardListener();
    callAllThree();
    int after = 0;
    for (const CountingListener& listener : listeners) after += listener.heard.load();
    EXPECT_EQ(after, heard);
}

TEST(RewardCallbackRaceTest, OnlyTheLastRegisteredListenerHearsTheCallbacks) {
    CountingListener first;
    CountingListener second;
    callAllThree();
    PromoDeck::setPromoDeckRewardListener(&first);
    PromoDeck::setPromoDeckRewardListener(&second);
    callAllThree();
    EXPECT_EQ(first.heard.load(), 0);
    EXPECT_EQ(second.heard.load(), 3);
    PromoDeck::removePromoDeckRewardListener();
    PromoDeck::removePromoDeckRewardListener();
    callAllThree();
    EXPECT_EQ(second.heard.load(), 3);
}

}  // namespace

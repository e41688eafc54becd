#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bridge/PromoDeck.h"
#include "bridge/PromoDeckRewardedAdmobJni.h"

namespace {

// Counts the callbacks it hears. Its id is a plain field written before registration, so a
// listener pointer handed over without ordering would show up as a race on it
class CountingListener : public PromoDeckRewardListener {
public:
    void onRewardADLoaded() override { hear(); }
    void onRewardAdFailedToLoad() override { hear(); }
    void onUserEarnedReward() override { hear(); }

    int id = 0;
    std::atomic<int> heard{0};
    std::atomic<int> idSum{0};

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
// game thread keeps registering and removing listeners
TEST(RewardCallbackRaceTest, CallbacksFromSeveralThreadsWhileTheGameSetsAndRemovesListeners) {
    constexpr int kHostThreads = 4;
    constexpr int kRounds = 2000;
    constexpr int kMinCalls = 30000;
    std::vector<CountingListener> listeners(8);
    for (size_t i = 0; i < listeners.size(); ++i) listeners[i].id = int(i) + 1;

    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::atomic<int> started{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kHostThreads; ++t) {
        hosts.emplace_back([&] {
            started.fetch_add(1);
            while (!stop.load()) {
                callAllThree();
                calls.fetch_add(3, std::memory_order_relaxed);
            }
        });
    }
    // The game thread keeps changing listeners until the callbacks have overlapped it enough
    while (started.load() < kHostThreads) std::this_thread::yield();
    for (int round = 0; round < kRounds || calls.load() < kMinCalls; ++round) {
        PromoDeck::setPromoDeckRewardListener(&listeners[size_t(round) % listeners.size()]);
        if (round % 3 == 0) PromoDeck::removePromoDeckRewardListener();
    }
    stop.store(true);
    for (std::thread& host : hosts) host.join();

    int heard = 0;
    for (CountingListener& listener : listeners) {
        heard += listener.heard.load();
        // Every call a listener heard carried its own id, never another's
        EXPECT_EQ(listener.idSum.load(), listener.heard.load() * listener.id);
    }
    EXPECT_LE(heard, calls.load());

    // Once removed, nobody hears anything
    PromoDeck::removePromoDeckRewardListener();
    callAllThree();
    int after = 0;
    for (CountingListener& listener : listeners) after += listener.heard.load();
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

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "bridge/PromoDeck.h"
#include "bridge/PromoDeckRewardedAdmobJni.h"
#include "engine/director/Director.h"

namespace {

// What the game's listeners touch: plain game-thread state, no atomics, as game code has it
struct Tally {
    long heard = 0;
    long offGameThread = 0;
};

// Counts into the tally and is destroyed by the game as soon as it is replaced, the way a
// screen's listener goes with its screen
class TallyingListener : public PromoDeckRewardListener {
public:
    TallyingListener(Tally& tally, std::thread::id gameThread)
        : tally_(tally), gameThread_(gameThread) {}
    void onRewardADLoaded() override { hear(); }
    void onRewardAdFailedToLoad() override { hear(); }
    void onUserEarnedReward() override { hear(); }

private:
    void hear() {
        ++tally_.heard;
        if (std::this_thread::get_id() != gameThread_) ++tally_.offGameThread;
    }

    Tally& tally_;
    std::thread::id gameThread_;
};

void callAllThree() {
    Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardADLoaded(nullptr, nullptr);
    Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnRewardAdFailedToLoad(nullptr,
                                                                                       nullptr);
    Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_PromoDeckOnUserEarnedReward(nullptr,
                                                                                   nullptr);
}

void tick() {
    engine::Director::getInstance()->tick(1.0 / 60, false);
}

class RewardCallbackRaceTest : public ::testing::Test {
protected:
    void TearDown() override {
        PromoDeck::removePromoDeckRewardListener();
        engine::Director::getInstance()->getMainThreadQueue().clear();
    }
};

// Host threads make the callbacks (the exported functions, called directly: no JVM) while the
// game thread runs frames and keeps replacing its listener, destroying the one it replaced at
// once. Every callback must reach a listener alive and registered, on the game thread; the
// sanitizer's build sees any listener called from a host thread or after it is gone
TEST_F(RewardCallbackRaceTest, ListenersReplacedAndDestroyedWhileHostThreadsCallBack) {
    constexpr int kHostThreads = 4;
    // Bounded so a busy machine only takes longer to interleave, never to finish
    constexpr int kCallsPerHost = 3000;
    const std::thread::id gameThread = std::this_thread::get_id();
    Tally tally;

    auto listener = std::make_unique<TallyingListener>(tally, gameThread);
    PromoDeck::setPromoDeckRewardListener(listener.get());
    std::atomic<int> hostsDone{0};
    std::atomic<long> calls{0};
    std::vector<std::thread> hosts;
    hosts.reserve(kHostThreads);
    for (int t = 0; t < kHostThreads; ++t) {
        hosts.emplace_back([&] {
            for (int i = 0; i < kCallsPerHost; ++i) {
                callAllThree();
                calls.fetch_add(3);
            }
            hostsDone.fetch_add(1);
        });
    }
    while (hostsDone.load() < kHostThreads) {
        auto next = std::make_unique<TallyingListener>(tally, gameThread);
        PromoDeck::setPromoDeckRewardListener(next.get());
        listener = std::move(next);
        tick();
        std::this_thread::yield();
    }
    for (std::thread& host : hosts) host.join();
    tick();

    EXPECT_EQ(tally.offGameThread, 0) << "a listener was called on a host thread";
    // None lost, none heard twice
    EXPECT_EQ(tally.heard, calls.load());

    // Removed before the next frame: what the host said meanwhile reaches nobody
    callAllThree();
    PromoDeck::removePromoDeckRewardListener();
    listener.reset();
    tick();
    EXPECT_EQ(tally.heard, calls.load());
}

TEST_F(RewardCallbackRaceTest, TheListenerRegisteredAtTheTickHearsTheCallbacksInOrder) {
    // Records which callbacks reached it
    struct Recorder : PromoDeckRewardListener {
        void onRewardADLoaded() override { heard.push_back('L'); }
        void onRewardAdFailedToLoad() override { heard.push_back('F'); }
        void onUserEarnedReward() override { heard.push_back('E'); }
        std::vector<char> heard;
    };
    Recorder first;
    Recorder second;
    PromoDeck::setPromoDeckRewardListener(&first);
    std::thread host(callAllThree);
    host.join();
    EXPECT_TRUE(first.heard.empty()) << "heard before the game's frame";
    PromoDeck::setPromoDeckRewardListener(&second);
    tick();
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, (std::vector<char>{'L', 'F', 'E'}));

    // A reset of the director drops what was still waiting
    callAllThree();
    engine::Director::getInstance()->reset();
    tick();
    EXPECT_EQ(second.heard.size(), 3u);
}

}  // namespace

#include "engine/base/WorkerThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Without threads, as in a page, posted jobs wait for the owner to run them a slice a frame
TEST(WorkerThreadsTest, WithoutThreadsJobsWaitAndRunInOrderASliceAtATime) {
    WorkerThreads workers(0);
    std::vector<int> ran;
    for (int i = 0; i < 4; ++i) workers.post([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    // A slice of no time still runs one
    workers.runWaiting(0);
    EXPECT_EQ(ran, std::vector<int>({0}));
    workers.runWaiting(60);
    EXPECT_EQ(ran, std::vector<int>({0, 1, 2, 3}));
    workers.runWaiting(60);
    EXPECT_EQ(ran.size(), 4u);
}

TEST(WorkerThreadsTest, ASliceStopsOnceItsTimeIsSpent) {
    WorkerThreads workers(0);
    int ran = 0;
    for (int i = 0; i < 5; ++i) {
        workers.post([&ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++ran;
        });
    }
    // Each job takes longer than half the slice: one or two fit, never all five
    workers.runWaiting(0.030);
    EXPECT_GE(ran, 1);
    EXPECT_LE(ran, 2);
}

TEST(WorkerThreadsTest, WithThreadsJobsRunOnThemAndTheSliceRunsNothing) {
    WorkerThreads workers(2);
    std::promise<std::thread::id> ranOn;
    std::future<std::thread::id> done = ranOn.get_future();
    workers.post([&ranOn] { ranOn.set_value(std::this_thread::get_id()); });
    workers.runWaiting(60);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(done.get(), std::this_thread::get_id());
}

// Each job is posted once the workers are asleep, waiting for one
TEST(WorkerThreadsTest, APostedJobWakesASleepingWorker) {
    WorkerThreads workers(1);
    for (int job = 0; job < 3; ++job) {
        SCOPED_TRACE(job);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        workers.post([&ran] { ran.set_value(); });
        ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
}

}  // namespace
}  // namespace engine

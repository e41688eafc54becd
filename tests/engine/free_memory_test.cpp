#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/FreeMemory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif

// Resident bytes of this process, 0 when unknown
long residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Whether the resident memory fell by more than the bytes within a few seconds
bool fellBy(long from, long bytes) {
    for (int i = 0; i < 500; ++i) {
        if (from - residentBytes() > bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Only glibc's allocator is told what to do with its pages, and only resident memory shows it
class FreeMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(__GLIBC__)
        GTEST_SKIP() << "not glibc's allocator";
#endif
        if (!kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator keeps its own pages";
        if (residentBytes() == 0) GTEST_SKIP() << "no /proc/self/statm";
    }
};

TEST_F(FreeMemoryTest, PagesFreedBetweenLiveBlocksLeaveTheProcess) {
    struct Case {
        const char* how;
        void (*returnPages)();
    } cases[] = {
        {"at once", engine::returnFreeMemory},
        {"on its own thread", engine::returnFreeMemorySoon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Blocks under the size the allocator maps on their own, as a small picture would be;
        // every eighth stays, so the freed ones cannot go back from the top
        constexpr size_t kBlock = 64 * 1024;
        constexpr size_t kBlocks = 400;
        std::vector<std::unique_ptr<char[]>> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            blocks.emplace_back(new char[kBlock]);
            std::memset(blocks.back().get(), int(i), kBlock);
        }
        size_t freed = 0;
        for (size_t i = 0; i < kBlocks; ++i) {
            if (i % 8 == 0) continue;
            blocks[i].reset();
            freed += kBlock;
        }

        const long before = residentBytes();
        c.returnPages();
        EXPECT_TRUE(fellBy(before, long(freed / 2)))
            << "before " << before << " now " << residentBytes() << " freed " << freed;
        for (size_t i = 0; i < kBlocks; i += 8) EXPECT_EQ(blocks[i][kBlock - 1], char(i));
    }
}

TEST_F(FreeMemoryTest, LargeBlocksGoBackTheMomentTheyAreFreed) {
    engine::giveLargeBlocksPagesOfTheirOwn();
    // A large picture freed, which would lift the size given pages of its own past the ones after
    constexpr size_t kLarge = 16 << 20;
    std::unique_ptr<char[]> large(new char[kLarge]);
    std::memset(large.get(), 1, kLarge);
    large.reset();

    // Large pictures, each followed by a small block that stays, so none is at the heap's top
    constexpr size_t kPicture = 2 * size_t(engine::kOwnPagesBlock);
    constexpr size_t kPictures = 16;
    std::vector<std::unique_ptr<char[]>> pictures, small;
    for (size_t i = 0; i < kPictures; ++i) {
        pictures.emplace_back(new char[kPicture]);
        std::memset(pictures.back().get(), int(i), kPicture);
        small.emplace_back(new char[4096]);
        std::memset(small.back().get(), int(i), 4096);
    }
    const long before = residentBytes();
    pictures.clear();
    const long fell = before - residentBytes();
    EXPECT_GT(fell, long(kPicture * kPictures / 2))
        << "before " << before << " now " << residentBytes();
    for (size_t i = 0; i < kPictures; ++i) EXPECT_EQ(small[i][4095], char(i));
}

TEST_F(FreeMemoryTest, BlocksFreedSoonLeaveTheProcessFromTheMemoryThread) {
    engine::giveLargeBlocksPagesOfTheirOwn();
    constexpr size_t kPicture = 2 * size_t(engine::kOwnPagesBlock);
    constexpr size_t kPictures = 16;
    std::vector<std::vector<uint8_t>> pictures;
    for (size_t i = 0; i < kPictures; ++i) pictures.emplace_back(kPicture, uint8_t(i + 1));
    const long before = residentBytes();
    for (std::vector<uint8_t>& picture : pictures) engine::freeSoon(std::move(picture));
    EXPECT_TRUE(fellBy(before, long(kPicture * kPictures / 2)))
        << "before " << before << " now " << residentBytes();
}

}  // namespace

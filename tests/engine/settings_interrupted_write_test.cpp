#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

using namespace engine;

namespace {

// Large enough that writing it takes a while, so kills land in every step of the write
const std::string kOldPadding(1 << 20, 'o');
const std::string kNewPadding(1 << 20, 'n');

void store(int stars, const std::string& padding) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey("stars", stars);
    settings->setStringForKey("padding", padding);
}

// A child process flushes the new settings and is killed after a delay that grows from one try
// to the next, from before the write starts to after it ends: temporary file, write, sync,
// close, rename. Whatever moment the kill hits, the file is the old one or the new one
TEST(SettingsInterruptedWrite, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    fixtures::TempDir dir;
    fixtures::ScopedFileUtils files(dir.path(), dir.path());
    UserDefault* settings = UserDefault::getInstance();
    settings->reset();
    const std::string path = settings->filePath();

    store(1, kOldPadding);
    ASSERT_TRUE(settings->flush());
    const std::string oldText = *FileUtils::readFile(path);
    // How long one write takes here, to spread the kills over it
    store(2, kNewPadding);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(settings->flush());
    const auto writeTime = std::chrono::steady_clock::now() - started;
    const std::string newText = *FileUtils::readFile(path);

    constexpr int kTries = 80;
    int kept = 0, replaced = 0;
    for (int i = 0; i < kTries; ++i) {
        ASSERT_TRUE(FileUtils::writeFileAtomically(path, oldText));
        settings->reset();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            store(2, kNewPadding);
            char go = 1;
            (void)!::write(ready[1], &go, 1);
            // Usually killed before this returns
            ::_exit(settings->flush() ? 0 : 1);
        }
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        std::this_thread::sleep_for(writeTime * 1.5 * i / kTries);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);

        std::optional<std::string> after = FileUtils::readFile(path);
        ASSERT_TRUE(after) << "try " << i;
        ASSERT_TRUE(*after == oldText || *after == newText)
            << "try " << i << ": a broken file of " << after->size() << " bytes";
        (*after == oldText ? kept : replaced) += 1;

        settings->reset();
        EXPECT_EQ(settings->getIntegerForKey("stars"), *after == oldText ? 1 : 2);
        // A kill before the rename leaves its temporary file; it must not be taken for the file
        for (const std::string& name : dir.list())
            if (name != UserDefault::kFileName) std::filesystem::remove(dir.file(name));
    }
    std::printf("one write took %.2f ms; old file kept %d times, new one in place %d times\n",
                std::chrono::duration<double, std::milli>(writeTime).count(), kept, replaced);
    settings->reset();
}

}  // namespace

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"
#include "engine/io/UserDefault.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using fixtures::LogCapture;
using fixtures::ScopedFileUtils;
using fixtures::TempDir;

// Repeats open, puts inner in the middle and repeats close as often: "[", "", "]" and 3 levels
// give [[[]]], and "{\"a\":", "1", "}" with 2 give {"a":{"a":1}}. Zero levels give inner alone.
std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

class SettingsLimitsTest : public ::testing::Test {
protected:
    // The settings object outlives a test, so values left in it would reach the next one. Both
    // resets run while the temporary directory is in place, since the members are built before
    // SetUp and destroyed after TearDown.
    void SetUp() override { settings->reset(); }
    void TearDown() override { settings->reset(); }

    std::string settingsFile() const { return dir.file(UserDefault::kFileName); }
    // What the next launch finds on disk
    nlohmann::json onDisk() const {
        std::optional<std::string> text = FileUtils::readFile(settingsFile());
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    // A new file of the key "stars" and a string of pad bytes, flushed
    void flushStarsAndPad(size_t pad) {
        settings->reset();
        fs::remove(settingsFile());
        settings->setIntegerForKey("stars", 3);
        settings->setStringForKey("pad", std::string(pad, 'p'));
        ASSERT_TRUE(settings->flush());
    }

    // Declared before scoped, which takes its path from here; being destroyed in reverse order,
    // the directory also outlasts the redirection.
    TempDir dir;
    ScopedFileUtils scoped{dir.path(), dir.path()};
    UserDefault* settings = UserDefault::getInstance();
};

// The value of "x" nests this many levels below the settings object
struct DeepCase {
    const char* what;
    std::string x;
    bool kept;
};

TEST_F(SettingsLimitsTest, AKeyNestingPastTheLimitIsLeftOutAndTheNextFlushWritesASoundFile) {
    const int limit = limits::kSettingsDepth;
    const DeepCase cases[] = {
        // The settings object is one level, so x may nest limit - 1 levels
        {"arrays at the limit", nested("[", "", "]", limit - 1), true},
        {"arrays one past the limit", nested("[", "", "]", limit), false},
        {"10,000 arrays", nested("[", "", "]", 10000), false},
        {"10,000 objects", nested("{\"a\":", "1", "}", 10000), false},
        {"a shallow list holding a deep one", "[1, " + nested("[", "", "]", 100) + "]", false},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(UserDefault::kFileName, "{\"stars\": 3, \"x\": " + c.x + ", \"name\": \"Ann\"}");
        settings->reset();
        LogCapture log;
        EXPECT_EQ(settings->getIntegerForKey("stars"), 3);
        EXPECT_EQ(settings->getStringForKey("name"), "Ann");
        // This holds for a kept x too, because an array read as an integer gives the default. The
        // log count and the rewritten file are what tell the two outcomes apart.
        EXPECT_EQ(settings->getIntegerForKey("x", -1), -1);
        EXPECT_EQ(log.countContaining(formatString("limit of %d levels", limit)), c.kept ? 0u : 1u);

        // Nothing set: a file over the limit is still written afresh, one that fits is left
        const auto before = fs::last_write_time(settingsFile());
        ASSERT_TRUE(settings->flush());
        if (c.kept) {
            EXPECT_EQ(fs::last_write_time(settingsFile()), before);
            continue;
        }
        const nlohmann::json written = onDisk();
        ASSERT_TRUE(written.is_object());
        // A missing key falls back to 0 or to empty text here, so losing a neighbour of x fails
        // the comparison.
        EXPECT_EQ(written.value("stars", 0), 3);
        EXPECT_EQ(written.value("name", ""), "Ann");
        EXPECT_FALSE(written.contains("x"));
    }
}

TEST_F(SettingsLimitsTest, AKeyGivenTwiceCountsByItsLastValue) {
    // The keys cross over: x is deep first and 5 last, y is 1 first and deep last. So x reads as
    // 5, while y gives the default of -1 and not its earlier 1.
    const std::string deep = nested("[", "", "]", 40);
    dir.write(UserDefault::kFileName,
              "{\"x\": " + deep + ", \"y\": 1, \"x\": 5, \"y\": " + deep + "}");
    EXPECT_EQ(settings->getIntegerForKey("x"), 5);
    EXPECT_EQ(settings->getIntegerForKey("y", -1), -1);
}

TEST_F(SettingsLimitsTest, AFileOverTheSizeLimitReadsAsNoKeysAndIsReplaced) {
    // The padding alone is as long as the limit, so the keys and quotes around it push the file
    // past.
    const std::string padding(limits::kSettingsFileBytes, 'x');
    dir.write(UserDefault::kFileName, "{\"stars\": 3, \"pad\": \"" + padding + "\"}");
    LogCapture log;
    EXPECT_EQ(settings->getIntegerForKey("stars"), 0);
    EXPECT_EQ(log.countContaining(formatString("limit of %zu bytes", limits::kSettingsFileBytes)),
              1u);
    ASSERT_TRUE(settings->flush());
    EXPECT_LE(fs::file_size(settingsFile()), limits::kSettingsFileBytes);
    EXPECT_EQ(onDisk(), nlohmann::json::object());
}

TEST_F(SettingsLimitsTest, AWriteThatWouldPassTheLimitLeavesOutTheLargestKeys) {
    settings->setIntegerForKey("stars", 3);
    settings->setStringForKey("small", "yes");
    // This value fills the limit by itself, so it cannot fit once its key is added. The next one
    // takes half, so dropping the single largest key is enough and the other three stay.
    settings->setStringForKey("huge", std::string(limits::kSettingsFileBytes, 'h'));
    settings->setStringForKey("large", std::string(limits::kSettingsFileBytes / 2, 'l'));
    LogCapture log;
    ASSERT_TRUE(settings->flush());
    EXPECT_EQ(log.countContaining("largest keys left out"), 1u);
    EXPECT_LE(fs::file_size(settingsFile()), limits::kSettingsFileBytes);
    // Forgets the values in memory, so the gets below answer from the file that was written.
    settings->reset();
    EXPECT_EQ(settings->getIntegerForKey("stars"), 3);
    EXPECT_EQ(settings->getStringForKey("small"), "yes");
    EXPECT_EQ(settings->getStringForKey("large").size(), limits::kSettingsFileBytes / 2);
    EXPECT_EQ(settings->getStringForKey("huge"), "");
}

// A settings file of stars and a padding string: the text around the padding
const std::string kPaddedHead = "{\"stars\": 3, \"pad\": \"", kPaddedTail = "\"}";
const size_t kPaddedFrame = kPaddedHead.size() + kPaddedTail.size();

std::string settingsOfSize(size_t bytes) {
    return kPaddedHead + std::string(bytes - kPaddedFrame, 'p') + kPaddedTail;
}

TEST_F(SettingsLimitsTest, AFileMayBeTheSizeLimitButNotOneByteMore) {
    const size_t limit = limits::kSettingsFileBytes;
    for (size_t bytes : {limit - 1, limit, limit + 1}) {
        SCOPED_TRACE(bytes);
        const std::string text = settingsOfSize(bytes);
        ASSERT_EQ(text.size(), bytes);
        dir.write(UserDefault::kFileName, text);
        settings->reset();
        LogCapture log;
        const bool fits = bytes <= limit;
        EXPECT_EQ(settings->getIntegerForKey("stars"), fits ? 3 : 0);
        EXPECT_EQ(settings->getStringForKey("pad").size(), fits ? bytes - kPaddedFrame : 0u);
        EXPECT_EQ(log.countContaining("over the limit"), fits ? 0u : 1u);
    }
}

// The compact text of {"pad": "...", "stars": 3} with its closing newline is this long
size_t compactSettingsBytes(size_t padBytes) {
    const nlohmann::json values = {{"pad", std::string(padBytes, 'p')}, {"stars", 3}};
    return values.dump().size() + 1;
}

TEST_F(SettingsLimitsTest, AWriteOfExactlyTheLimitKeepsEveryKey) {
    const size_t limit = limits::kSettingsFileBytes;
    const size_t padAtLimit = limit - compactSettingsBytes(0);
    ASSERT_EQ(compactSettingsBytes(padAtLimit), limit);
    for (size_t pad : {padAtLimit - 1, padAtLimit, padAtLimit + 1}) {
        SCOPED_TRACE(pad);
        LogCapture log;
        flushStarsAndPad(pad);
        const bool fits = pad <= padAtLimit;
        // Nothing left out, so nothing to tell
        EXPECT_EQ(log.countContaining("left out"), fits ? 0u : 1u);
        EXPECT_EQ(fs::file_size(settingsFile()), fits ? compactSettingsBytes(pad) : 12u);
        settings->reset();
        EXPECT_EQ(settings->getIntegerForKey("stars"), 3);
        EXPECT_EQ(settings->getStringForKey("pad").size(), fits ? pad : 0u);
    }
}

// A file a person can read, as long as the indented text fits
TEST_F(SettingsLimitsTest, AWriteIsIndentedUpToTheLimitAndCompactPastIt) {
    const size_t limit = limits::kSettingsFileBytes;
    auto indentedBytes = [](size_t pad) {
        const nlohmann::json values = {{"pad", std::string(pad, 'p')}, {"stars", 3}};
        return values.dump(2).size() + 1;
    };
    const size_t padAtLimit = limit - indentedBytes(0);
    ASSERT_EQ(indentedBytes(padAtLimit), limit);
    for (size_t pad : {padAtLimit - 1, padAtLimit, padAtLimit + 1}) {
        SCOPED_TRACE(pad);
        flushStarsAndPad(pad);
        const bool indented = pad <= padAtLimit;
        EXPECT_EQ(fs::file_size(settingsFile()),
                  indented ? indentedBytes(pad) : compactSettingsBytes(pad));
        EXPECT_EQ(FileUtils::readFile(settingsFile()).value_or("").find("\n  \"stars\": 3") !=
                      std::string::npos,
                  indented);
    }
}

TEST_F(SettingsLimitsTest, AsManyOfTheLargestKeysAreLeftOutAsTheLimitNeeds) {
    // Four keys of about half the limit each: two must go, the two largest
    const size_t half = limits::kSettingsFileBytes / 2 - 100;
    settings->setIntegerForKey("stars", 3);
    for (size_t i = 0; i < 4; ++i)
        settings->setStringForKey("big" + std::to_string(i), std::string(half + i, 'b'));
    LogCapture log;
    ASSERT_TRUE(settings->flush());
    EXPECT_LE(fs::file_size(settingsFile()), limits::kSettingsFileBytes);
    EXPECT_EQ(log.countContaining("its 2 largest keys left out"), 1u);
    settings->reset();
    EXPECT_EQ(settings->getIntegerForKey("stars"), 3);
    EXPECT_EQ(settings->getStringForKey("big0").size(), half);
    EXPECT_EQ(settings->getStringForKey("big1").size(), half + 1);
    EXPECT_EQ(settings->getStringForKey("big2"), "");
    EXPECT_EQ(settings->getStringForKey("big3"), "");
}

// What a settings file that is not a regular file gives: no keys, one line, no wait
class NonRegularSettingsTest : public SettingsLimitsTest {
protected:
    // Reads the settings on another thread, so a reader that blocks fails the test instead of
    // hanging it: one stuck opening a FIFO is freed by opening its other end, and one reading
    // without end ends the process
    int readStars() {
        auto reading = std::async(std::launch::async,
                                  [this] { return settings->getIntegerForKey("stars", -1); });
        if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << "reading the settings blocked";
            // With O_NONBLOCK the open itself cannot hang: it succeeds if a reader waits on the
            // FIFO and fails if there is none. Closing the descriptor then gives that reader an
            // end of file.
            int fd = ::open(settingsFile().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            if (reading.wait_for(std::chrono::seconds(1)) == std::future_status::timeout) {
                // A future from std::async waits for its thread when destroyed, so returning would
                // hang as well. _Exit ends the process without running destructors.
                std::fprintf(stderr, "reading the settings never ended\n");
                std::_Exit(1);
            }
        }
        return reading.get();
    }
};

TEST_F(NonRegularSettingsTest, AFifoOrALinkIsCorruptNeverWaitedOnAndReplacedNotWrittenThrough) {
    TempDir elsewhere;
    const std::string target = elsewhere.write("other.json", "{\"stars\": 7}");
    const std::string unparsable = elsewhere.write("broken.json", "{\"stars\": NaN}");
    struct Case {
        const char* what;
        std::function<int(const std::string& path)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600); }},
        {"a link out of the data directory",
         [&](const std::string& path) { return ::symlink(target.c_str(), path.c_str()); }},
        {"a link to a device that reads for ever",
         [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()); }},
        {"a link to a file that cannot be parsed",
         [&](const std::string& path) { return ::symlink(unparsable.c_str(), path.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(settingsFile());
        ASSERT_EQ(c.make(settingsFile()), 0);
        settings->reset();
        LogCapture log;
        EXPECT_EQ(readStars(), -1);
        EXPECT_EQ(log.countContaining("not a regular file"), 1u);
        settings->setIntegerForKey("stars", 2);
        ASSERT_TRUE(settings->flush());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsFile())));
        // Refused without being read, so there is nothing of it to keep
        EXPECT_FALSE(fs::exists(fs::symlink_status(settingsFile() + UserDefault::kCorruptSuffix)));
    }
    EXPECT_EQ(FileUtils::readFile(target), "{\"stars\": 7}");
}

}  // namespace
}  // namespace engine

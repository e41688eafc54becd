#include "engine/io/UserDefault.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/io/FileUtils.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileSizeLimit.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

namespace engine {
namespace {

using fixtures::LogCapture;
using fixtures::ScopedFileSizeLimit;
using fixtures::ScopedFileUtils;
using fixtures::TempDir;

class UserDefaultTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the store finds its file in this test's own
    // directory.
    void SetUp() override { settings->reset(); }
    // Runs while the directory still exists, and keeps values set here from reaching the next test
    // through the shared instance.
    void TearDown() override { settings->reset(); }

    // What a fresh start of the app would read
    void reopen() { settings->reset(); }
    std::string settingsFile() const { return dir.file(UserDefault::kFileName); }

    // Must stay above scoped, which takes its paths from it: members are built in this order and
    // destroyed in reverse.
    TempDir dir;
    ScopedFileUtils scoped{dir.path(), dir.path()};
    UserDefault* settings = UserDefault::getInstance();
};

TEST_F(UserDefaultTest, ValuesSurviveARestartWithTheirTypes) {
    settings->setBoolForKey("sound", true);
    settings->setBoolForKey("music", false);
    settings->setIntegerForKey("stars", 3);
    settings->setIntegerForKey("lowest", INT_MIN);
    settings->setIntegerForKey("highest", INT_MAX);
    // 0.1 has no exact binary form and 1e-30 would vanish in a fixed number of decimals, so the
    // exact comparisons below hold only if enough digits are written.
    settings->setFloatForKey("volume", 0.1f);
    settings->setFloatForKey("tiny", 1e-30f);
    // A whole float has to be told from an integer in the file: stored as plain 2, it would read
    // back as the default -1.
    settings->setFloatForKey("whole", 2.0f);
    const std::string text = "quote \" backslash \\ newline \n ünïcödé";
    settings->setStringForKey("name", text);
    settings->setStringForKey("empty", "");
    ASSERT_TRUE(settings->flush());

    reopen();
    EXPECT_TRUE(settings->getBoolForKey("sound"));
    // The default is the opposite of the stored value, so false can only come from the file.
    EXPECT_FALSE(settings->getBoolForKey("music", true));
    EXPECT_EQ(settings->getIntegerForKey("stars"), 3);
    EXPECT_EQ(settings->getIntegerForKey("lowest"), INT_MIN);
    EXPECT_EQ(settings->getIntegerForKey("highest"), INT_MAX);
    EXPECT_EQ(settings->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(settings->getFloatForKey("tiny"), 1e-30f);
    EXPECT_EQ(settings->getFloatForKey("whole", -1), 2.0f);
    EXPECT_EQ(settings->getStringForKey("name"), text);
    EXPECT_EQ(settings->getStringForKey("empty", "default"), "");
    EXPECT_EQ(settings->getIntegerForKey("unknown", 42), 42);
}

TEST_F(UserDefaultTest, AValueReadAsAnotherTypeGivesTheDefault) {
    settings->setBoolForKey("bool", true);
    settings->setIntegerForKey("int", 1);
    settings->setFloatForKey("float", 1.0f);
    settings->setStringForKey("string", "1");
    ASSERT_TRUE(settings->flush());

    // The type has to be kept both in memory and in the file, so the same reads run before and
    // after a reset.
    for (bool afterRestart : {false, true}) {
        SCOPED_TRACE(afterRestart ? "after restart" : "in memory");
        if (afterRestart) reopen();
        // No conversion of the stored values gives -7 (true or "1" would give 1), so it can only
        // be the default.
        EXPECT_EQ(settings->getIntegerForKey("bool", -7), -7);
        EXPECT_EQ(settings->getFloatForKey("bool", -7), -7);
        // Tried with both defaults, since a 1 converted to true would pass the first check by
        // chance.
        EXPECT_TRUE(settings->getBoolForKey("int", true));
        EXPECT_FALSE(settings->getBoolForKey("int", false));
        EXPECT_EQ(settings->getFloatForKey("int", -7), -7);
        EXPECT_EQ(settings->getStringForKey("int", "d"), "d");
        EXPECT_EQ(settings->getIntegerForKey("float", -7), -7);
        EXPECT_EQ(settings->getIntegerForKey("string", -7), -7);
    }
}

// A key holds one value of one type, so the integer is gone after the second set and not kept
// beside the string.
TEST_F(UserDefaultTest, StoringAnotherTypeReplacesTheValue) {
    settings->setIntegerForKey("key", 5);
    settings->setStringForKey("key", "five");
    EXPECT_EQ(settings->getIntegerForKey("key", -1), -1);
    EXPECT_EQ(settings->getStringForKey("key"), "five");
}

// Files written by hand or by an older build
TEST_F(UserDefaultTest, ReadsNumbersFromTheFileByKind) {
    // Written before the first access after the reset in SetUp, which is when the store loads its
    // file.
    dir.write(UserDefault::kFileName,
              R"({"positive": 5, "negative": -5, "huge": 99999999999, "float": 1.5,
                  "nested": {"a": 1}, "null": null})");
    EXPECT_EQ(settings->getIntegerForKey("positive"), 5);
    EXPECT_EQ(settings->getIntegerForKey("negative"), -5);
    // Above INT_MAX (2147483647), so the default comes back and not the low 32 bits, which would
    // read as 1215752191.
    EXPECT_EQ(settings->getIntegerForKey("huge", -1), -1);
    EXPECT_EQ(settings->getFloatForKey("float"), 1.5f);
    // A number without a decimal point counts as an integer, even where a float could hold it.
    EXPECT_EQ(settings->getFloatForKey("positive", -1), -1);
    EXPECT_EQ(settings->getIntegerForKey("nested", -1), -1);
    EXPECT_EQ(settings->getStringForKey("null", "d"), "d");
}

TEST_F(UserDefaultTest, ABadFileReadsAsNoKeysWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        bool writable;  // whether a flush can replace it
    } cases[] = {
        {"missing", [](const std::string&) {}, true},
        {"empty", [&](const std::string&) { dir.write(UserDefault::kFileName, ""); }, true},
        {"blank", [&](const std::string&) { dir.write(UserDefault::kFileName, " \n\t"); }, true},
        {"truncated",
         [&](const std::string&) { dir.write(UserDefault::kFileName, R"({"stars": 3, "so)"); },
         true},
        {"not an object", [&](const std::string&) { dir.write(UserDefault::kFileName, "[1]"); },
         true},
        {"binary",
         [&](const std::string&) {
             // The length is given because the text holds a zero byte, at which a plain C string
             // would end.
             dir.write(UserDefault::kFileName, std::string("\x89\0\xff", 3));
         },
         true},
        // Reading a directory fails even for root, unlike a file without permissions
        {"unreadable", [](const std::string& path) { std::filesystem::create_directory(path); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the case before left at this path, be it a file or a directory.
        std::filesystem::remove_all(settingsFile());
        c.make(settingsFile());
        reopen();
        // Starts after the reset, so it catches the line logged by the load that the first read
        // sets off.
        LogCapture log;
        EXPECT_EQ(settings->getIntegerForKey("stars", 7), 7);
        EXPECT_EQ(settings->getStringForKey("stars", "none"), "none");
        // Two reads but one line: a failed load is not tried again on each access.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.countContaining(settingsFile()), 1u);

        settings->setIntegerForKey("stars", 2);
        // The new file can take the place of a bad file but not of a directory, so the last case
        // fails here and reads the default 7 after the reset.
        EXPECT_EQ(settings->flush(), c.writable);
        reopen();
        EXPECT_EQ(settings->getIntegerForKey("stars", 7), c.writable ? 2 : 7);
    }
}

TEST_F(UserDefaultTest, AFailedWriteLeavesTheOldFileAndRetriesOnTheNextFlush) {
    settings->setIntegerForKey("stars", 1);
    ASSERT_TRUE(settings->flush());

    settings->setIntegerForKey("stars", 2);
    // Makes the output far larger than the 1024 bytes allowed below, so the write cannot finish.
    settings->setStringForKey("padding", std::string(16 * 1024, 'x'));
    {
        ScopedFileSizeLimit diskFull(1024);
        EXPECT_FALSE(settings->flush());
    }
    // The failed attempt must not leave its partial output beside the old file.
    EXPECT_THAT(dir.list(), ::testing::ElementsAre(UserDefault::kFileName));
    EXPECT_EQ(settings->getIntegerForKey("stars"), 2);

    // The file still holds the last good write while memory keeps the change
    std::optional<std::string> onDisk = FileUtils::readFile(settingsFile());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(nlohmann::json::parse(*onDisk).value("stars", 0), 1);

    // Nothing was set since the failure, so the change must still count as unsaved. Otherwise this
    // flush would return true without writing, and the last read would give 1.
    EXPECT_TRUE(settings->flush());
    reopen();
    EXPECT_EQ(settings->getIntegerForKey("stars"), 2);
}

TEST_F(UserDefaultTest, WhatAKilledWriteLeftBesideTheFileIsCleanedUpOnTheNextStart) {
    settings->setIntegerForKey("stars", 2);
    ASSERT_TRUE(settings->flush());
    // A write killed before its rename, and a file of another name that only looks alike
    const std::string leftover = settingsFile() + ".tmp-Ab12Cd";
    const std::string unrelated = dir.file("settings.json.tmp-notours");
    for (const std::string& path : {leftover, unrelated}) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Cut off in the middle of a value, like a write that was killed.
        std::fputs("{\"stars\": ", f);
        std::fclose(f);
    }
    reopen();
    EXPECT_EQ(settings->getIntegerForKey("stars"), 2);
    // The clean-up has to match the settings file's own name, not just any name with .tmp- in it.
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST_F(UserDefaultTest, FlushWritesOnlyWhenSomethingChanged) {
    EXPECT_TRUE(settings->flush());
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));

    settings->setIntegerForKey("stars", 3);
    ASSERT_TRUE(settings->flush());
    // With the file gone, a needless second write would show by bringing it back.
    std::filesystem::remove(settingsFile());
    // The same value again is no change
    settings->setIntegerForKey("stars", 3);
    EXPECT_TRUE(settings->flush());
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(UserDefaultTest, ExistingKeysSurviveWhenOnlyOneIsChanged) {
    dir.write(UserDefault::kFileName, R"({"stars": 3, "name": "Ada"})");
    // This is the first access, so the set has to load the file before it adds its key. Otherwise
    // the flush would write sound alone and lose the other two.
    settings->setBoolForKey("sound", false);
    ASSERT_TRUE(settings->flush());
    reopen();
    EXPECT_EQ(settings->getIntegerForKey("stars"), 3);
    EXPECT_EQ(settings->getStringForKey("name"), "Ada");
    EXPECT_FALSE(settings->getBoolForKey("sound", true));
}

// Each case follows the one before, so each kept file replaces the last; a parent who edited
// the file by hand can still find their settings in it
TEST_F(UserDefaultTest, AFileThatCannotBeParsedIsKeptBesideTheNewOneByteForByte) {
    const std::string kept = settingsFile() + UserDefault::kCorruptSuffix;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a NaN", "{\"stars\": 3, \"volume\": NaN}\n"},
        {"a byte that is not UTF-8", "{\"name\": \"Ann\xe9\", \"stars\": 2}"},
        {"a comment", "// Ann's settings\n{\"stars\": 1}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(UserDefault::kFileName, c.text);
        reopen();
        EXPECT_EQ(settings->getIntegerForKey("stars", -1), -1);
        settings->setBoolForKey("FirstTimeRateUs", true);
        settings->setFloatForKey("AdScaleRatio", 1.0f);
        LogCapture log;
        ASSERT_TRUE(settings->flush());
        EXPECT_EQ(log.countContaining(kept), 1u);
        EXPECT_EQ(FileUtils::readFile(kept), c.text);
        EXPECT_THAT(dir.list(), ::testing::ElementsAre(UserDefault::kFileName,
                                                       std::string(UserDefault::kFileName) +
                                                           UserDefault::kCorruptSuffix));
        reopen();
        EXPECT_TRUE(settings->getBoolForKey("FirstTimeRateUs"));
        EXPECT_EQ(settings->getFloatForKey("AdScaleRatio"), 1.0f);
        // A second flush of the same run has nothing more to keep
        settings->setIntegerForKey("stars", 5);
        ASSERT_TRUE(settings->flush());
        EXPECT_EQ(FileUtils::readFile(kept), c.text);
    }

    // A file that parses is never copied
    std::filesystem::remove(kept);
    reopen();
    settings->setIntegerForKey("stars", 4);
    ASSERT_TRUE(settings->flush());
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(UserDefaultTest, TheFileKeepsItsModeOnEveryWriteAndANewOneIs0644) {
    auto modeOf = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    };
    // A new file
    settings->setIntegerForKey("stars", 1);
    ASSERT_TRUE(settings->flush());
    EXPECT_EQ(modeOf(settingsFile()), 0644u);

    for (mode_t mode : {0640u, 0644u, 0600u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(settingsFile().c_str(), mode), 0);
        settings->setIntegerForKey("stars", int(mode));
        ASSERT_TRUE(settings->flush());
        EXPECT_EQ(modeOf(settingsFile()), mode);
    }
}

TEST_F(UserDefaultTest, TextThatIsNotUtf8IsStillWritten) {
    // The bytes 0xff and 0xfe occur in no valid UTF-8, and a strict JSON writer refuses them. What
    // they turn into is left open; only the readable part must survive.
    settings->setStringForKey("name", "\xff\xfe broken");
    // JSON has no form for NaN, so the key gives the default after the restart while the rest of
    // the file is still written.
    settings->setFloatForKey("nan", std::nanf(""));
    EXPECT_TRUE(settings->flush());
    reopen();
    EXPECT_NE(settings->getStringForKey("name").find("broken"), std::string::npos);
    EXPECT_EQ(settings->getFloatForKey("nan", -1), -1);
}

}  // namespace
}  // namespace engine

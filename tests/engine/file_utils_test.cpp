#include "engine/io/FileUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>

#include "engine/io/InputLimits.h"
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
using ::testing::ElementsAre;

class FileUtilsTest : public ::testing::Test {
protected:
    // Members are built in this order, so both directories exist before scoped takes their paths,
    // and they are removed only after scoped has been destroyed.
    TempDir writable;
    TempDir root;
    ScopedFileUtils scoped{writable.path(), root.path()};
    FileUtils* files = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, SearchPathPutsTheGivenEntriesFirstAndTheAssetRootLast) {
    // An absolute entry stays as it is, while the relative "hd" is taken under the asset root.
    // Each entry gains a trailing slash and the root is appended last.
    files->setSearchPaths({writable.path(), "hd"});
    EXPECT_THAT(files->getSearchPaths(),
                ElementsAre(writable.path() + "/", root.path() + "/hd/", root.path() + "/"));

    // The same name is planted in all three places, so the result shows which entry wins rather
    // than merely that something was found.
    std::string mine = writable.write("bg.png", "mine");
    std::string hd = root.write("hd/bg.png", "hd");
    root.write("bg.png", "packaged");
    std::string onlyPackaged = root.write("sounds/pop.mp3", "pop");
    // Writing a file below it makes folder.png a directory in the asset root, so a lookup that
    // tested only for existence would wrongly find it.
    root.write("folder.png/inside", "a directory is not a file");

    EXPECT_EQ(files->fullPathForFilename("bg.png"), mine);
    EXPECT_EQ(files->fullPathForFilename("sounds/pop.mp3"), onlyPackaged);
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files->fullPathForFilename("folder.png"), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");
    EXPECT_FALSE(files->isFileExist("missing.png"));

    // With the first match gone, the same name must resolve to the next entry. A lookup that kept
    // returning its earlier answer would fail here.
    std::filesystem::remove(mine);
    EXPECT_EQ(files->fullPathForFilename("bg.png"), hd);
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
    std::string outside = writable.write("notes.txt", "x");
    EXPECT_EQ(files->fullPathForFilename(outside), outside);
    EXPECT_EQ(files->fullPathForFilename(writable.file("none.txt")), "");
}

TEST_F(FileUtilsTest, TheAssetRootIsListedOnceWhenGivenAsAnEntry) {
    // The root is given without a slash but listed with one, so the duplicate has to be recognised
    // despite the different spelling.
    files->setSearchPaths({root.path()});
    EXPECT_THAT(files->getSearchPaths(), ElementsAre(root.path() + "/"));
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
    // The explicit length of 5 is needed: built from the bare literal, the string would end at the
    // zero byte and hold just "a".
    const std::string bytes("a\0b\xff\n", 5);
    root.write("blob.bin", bytes);

    std::optional<std::vector<uint8_t>> data = files->getDataFromFile("blob.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
    EXPECT_EQ(files->getStringFromFile("blob.bin"), bytes);
    EXPECT_EQ(files->getDataFromFile("none.bin"), std::nullopt);
    EXPECT_EQ(FileUtils::readFile(root.path()), std::nullopt);
}

// A file of this many bytes, made sparse so that one of the asset limit costs no disk
std::string sizedFile(const TempDir& dir, const std::string& name, size_t bytes) {
    std::string path = dir.write(name, "");
    std::filesystem::resize_file(path, bytes);
    return path;
}

TEST_F(FileUtilsTest, AReadIsHeldToItsLimitAtOneByteOverNotBefore) {
    constexpr size_t kLimit = 100;
    struct Case {
        size_t bytes;
        FileFault fault;
    } cases[] = {
        {kLimit - 1, FileFault::None},
        {kLimit, FileFault::None},
        {kLimit + 1, FileFault::TooLarge},
        {0, FileFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string path = root.write("sized.txt", std::string(c.bytes, 'a'));
        FileRead read = FileUtils::readRegularFile(path, kLimit);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.contents.has_value(), c.fault == FileFault::None);
        EXPECT_EQ(read.contents.value_or("").size(), c.fault == FileFault::None ? c.bytes : 0u);
        EXPECT_EQ(files->readAsset("sized.txt", kLimit).fault, c.fault);
    }
}

// Every way of reading a file whole without a limit of its own: pictures go through these
TEST_F(FileUtilsTest, AFileReadWholeMayBeTheAssetLimitButNotOneByteMore) {
    for (size_t bytes : {limits::kAssetFileBytes, limits::kAssetFileBytes + 1}) {
        const bool fits = bytes <= limits::kAssetFileBytes;
        SCOPED_TRACE(bytes);
        std::string path = sizedFile(root, "big.bin", bytes);
        std::optional<std::string> text = files->getStringFromFile("big.bin");
        EXPECT_EQ(text.has_value(), fits);
        EXPECT_EQ(text ? text->size() : 0u, fits ? bytes : 0u);
        text.reset();
        std::optional<std::vector<uint8_t>> data = files->getDataFromFile("big.bin");
        EXPECT_EQ(data.has_value(), fits);
        EXPECT_EQ(data ? data->size() : 0u, fits ? bytes : 0u);
        data.reset();
        text = FileUtils::readFile(path);
        EXPECT_EQ(text.has_value(), fits);
        EXPECT_EQ(text ? text->size() : 0u, fits ? bytes : 0u);
    }
}

TEST_F(FileUtilsTest, AFifoIsRefusedWithoutWaitingAndALinkOnlyWhenAsked) {
    const std::string target = root.write("target.txt", "through the link");
    const std::string link = root.file("link.txt");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string fifo = root.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader stuck on the FIFO is freed by a writer opening it after the check below
    auto reading =
        std::async(std::launch::async, [&] { return FileUtils::readRegularFile(fifo, 100).fault; });
    if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "opening a FIFO waited for a writer";
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        reading.wait();
        if (fd >= 0) ::close(fd);
    }
    EXPECT_EQ(reading.get(), FileFault::NotRegular);
    EXPECT_EQ(FileUtils::readFile(fifo), std::nullopt);

    EXPECT_EQ(FileUtils::readRegularFile(link, 100).contents, "through the link");
    EXPECT_EQ(FileUtils::readRegularFile(link, 100, false).fault, FileFault::NotRegular);
    EXPECT_EQ(FileUtils::readRegularFile(root.path(), 100).fault, FileFault::NotRegular);
    EXPECT_EQ(FileUtils::readRegularFile(root.file("none.txt"), 100).fault, FileFault::Missing);
}

TEST(FileUtilsStaysInside, OnlyPathsThatNeverClimbAboveTheirStartStayInside) {
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"page.png", true},
        {"sub/page.png", true},
        {"sub/../page.png", true},
        {"./page.png", true},
        {"a/b/../../page.png", true},
        {"sub//page.png", true},
        {"../page.png", false},
        {"sub/../../page.png", false},
        // A dot is no folder: it gives no room to climb
        {"./../page.png", false},
        {"./sub/./../../page.png", false},
        {"/etc/passwd", false},
        {"/page.png", false},
        {"", false},
        {"..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::staysInside(c.path), c.inside) << c.path;
    // A name cut short at a NUL would be another name to the system
    EXPECT_FALSE(FileUtils::staysInside(std::string("a\0b", 3)));
}

TEST_F(FileUtilsTest, CandidatePathsListEveryFileOfTheNameInSearchOrder) {
    files->setSearchPaths({writable.path()});
    const std::string mine = writable.write("bg.png", "mine");
    const std::string packaged = root.write("bg.png", "packaged");
    const std::string onlyPackaged = root.write("pop.mp3", "pop");
    writable.write("folder.png/inside", "a directory is not a file");
    const std::string folderPackaged = root.write("folder.png", "packaged");
    TempDir elsewhere;
    const std::string outside = elsewhere.write("x.png", "");
    struct Case {
        std::string name;
        std::vector<std::string> expected;
    } cases[] = {
        {"bg.png", {mine, packaged}},
        {"pop.mp3", {onlyPackaged}},
        {"folder.png", {folderPackaged}},
        {"missing.png", {}},
        {"", {}},
        // A full path inside a search folder stands for its name there and in the folders after
        {mine, {mine, packaged}},
        {packaged, {packaged}},
        {writable.file("pop.mp3"), {onlyPackaged}},
        {writable.file("missing.png"), {}},
        // Any other full path is only itself
        {outside, {outside}},
        {elsewhere.file("missing.png"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->candidatePaths(c.name), c.expected);
    }
}

TEST(FileUtilsLoadFirstGood, TakesTheFirstGoodPathAndNamesTheOneItFellBackFrom) {
    // A path loads as its own name; the ones starting "bad" are refused, after a line of their own
    const auto load = [](const std::string& path) {
        log("Loader: read %s", path.c_str());
        return path;
    };
    const auto good = [](const std::string& loaded) { return loaded.rfind("bad", 0) != 0; };
    struct Case {
        std::vector<std::string> paths;
        std::string loaded;
        std::vector<std::string> lines;
    } cases[] = {
        {{"good"}, "good", {"Loader: read good"}},
        {{"good", "also"}, "good", {"Loader: read good"}},
        {{"bad", "good"},
         "good",
         {"FileUtils: bad cannot be used (Loader: read bad); good is used instead",
          "Loader: read good"}},
        {{"bad1", "bad2", "good"},
         "good",
         {"FileUtils: bad1 cannot be used (Loader: read bad1); good is used instead",
          "Loader: read good"}},
        // Nothing better: the first, as without a fallback
        {{"bad1", "bad2"}, "bad1", {"Loader: read bad1"}},
        {{}, "", {"Loader: read "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.paths));
        LogCapture log;
        EXPECT_EQ(FileUtils::loadFirstGood(c.paths, load, good), c.loaded);
        EXPECT_EQ(log.lines(), c.lines);
    }
    // A loader that logs nothing is still named with a reason
    LogCapture log;
    FileUtils::loadFirstGood(
        std::vector<std::string>{"bad", "good"}, [](const std::string& path) { return path; },
        good);
    EXPECT_THAT(log.lines(),
                ElementsAre("FileUtils: bad cannot be used (it does not read or decode); good is "
                            "used instead"));
}

// Sets an environment variable for the length of a scope, or unsets it when the value is null, and
// puts the earlier state back on destruction. The name is kept as a pointer, so it must outlive
// the object. The environment belongs to the whole process, so other threads see the change too.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned. An empty optional records that the variable was not set at all.
        if (const char* old = std::getenv(name)) saved_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST_F(FileUtilsTest, DefaultWritablePathIsTheAppsFolderUnderXdgAndIsCreatedOnDemand) {
    TempDir home;
    TempDir xdg;
    // Sending HOME to a temporary directory keeps the fallback cases out of the real home folder.
    ScopedEnv homeEnv("HOME", home.path().c_str());
    const std::string fallback = home.path() + "/.local/share/an-app/";
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string folderName;
        std::string expected;
    } cases[] = {
        {xdg.path(), "an-app", xdg.path() + "/an-app/"},
        {std::nullopt, "an-app", fallback},
        {"", "an-app", fallback},
        // A relative XDG_DATA_HOME is invalid and ignored
        {"relative/dir", "an-app", fallback},
        // An app that names no folder gets one named after the program
        {xdg.path(), "", xdg.path() + "/file_utils_test/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)") + " " + c.folderName);
        // Lives for one pass of the loop, so each case starts from the original environment. A
        // missing value becomes a null pointer, which unsets the variable.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
        files->setWritablePath("");
        files->setDataFolderName(c.folderName);
        // The folder must be absent first, or finding it afterwards would not prove that
        // getWritablePath made it. Three cases share the fallback folder, which is why it is
        // removed at the end of each pass.
        EXPECT_FALSE(std::filesystem::exists(c.expected));
        EXPECT_EQ(files->getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        std::filesystem::remove_all(c.expected);
    }
    files->setDataFolderName("");
}

TEST_F(FileUtilsTest, NamingTheDataFolderKeepsAWritablePathGivenBefore) {
    files->setWritablePath(writable.file("given"));
    files->setDataFolderName("an-app");
    EXPECT_EQ(files->getWritablePath(), writable.file("given/"));
    files->setDataFolderName("");
}

TEST_F(FileUtilsTest, AGivenWritablePathGainsItsSlashAndIsCreated) {
    files->setWritablePath(writable.file("a/b"));
    EXPECT_EQ(files->getWritablePath(), writable.file("a/b/"));
    EXPECT_TRUE(std::filesystem::is_directory(writable.file("a/b")));
}

TEST_F(FileUtilsTest, AWritablePathThatCannotBeMadeIsLoggedOnce) {
    std::string blocker = writable.write("blocker", "a file where a directory should be");
    // No directory can be made below a regular file, so creating this path fails on both calls
    // that follow, yet only one message may appear.
    files->setWritablePath(blocker + "/data");
    LogCapture log;
    files->getWritablePath();
    files->getWritablePath();
    EXPECT_EQ(log.countContaining(blocker + "/data/"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(FileUtilsCreateDirectories, FailsUnderARegularFile) {
    TempDir dir;
    std::string file = dir.write("file", "x");
    EXPECT_TRUE(FileUtils::createDirectories(dir.file("x/y/z")));
    // Repeating the call shows that directories which already exist count as success.
    EXPECT_TRUE(FileUtils::createDirectories(dir.file("x/y/z")));
    EXPECT_FALSE(FileUtils::createDirectories(file + "/sub"));
}

TEST(FileUtilsWrite, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    std::string path = dir.write("settings.json", "old");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new contents"));
    EXPECT_EQ(FileUtils::readFile(path), "new contents");
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("fresh.json"), ""));
    EXPECT_EQ(FileUtils::readFile(dir.file("fresh.json")), "");
    EXPECT_THAT(dir.list(), ElementsAre("fresh.json", "settings.json"));
}

// Each case makes one step of the write fail; the old file must survive and no temporary remain
TEST(FileUtilsWrite, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    // Common Linux file systems allow 255 bytes in a name, so 250 fits but leaves just five for
    // whatever the temporary's name adds.
    const std::string longName(250, 'n');
    const std::string big(64 * 1024, 'x');
    struct Case {
        const char* failure;
        std::string name;
        std::string contents;
        rlim_t sizeLimit;  // 0: none
    } cases[] = {
        // Room for the old file's name but not for the temporary's longer one
        {"temporary cannot be created", longName, "new", 0},
        // The disk fills up halfway through the new contents
        {"write cut short", "settings.json", big, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        TempDir dir;
        std::string path = dir.write(c.name, "old contents");
        LogCapture log;
        bool written;
        {
            // The inner scope lifts the limit before the checks run. The old file is written
            // before the limit applies, and a sizeLimit of 0 leaves the optional empty, so that
            // case runs without one.
            std::optional<ScopedFileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(c.sizeLimit);
            written = FileUtils::writeFileAtomically(path, c.contents);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(FileUtils::readFile(path), "old contents");
        EXPECT_THAT(dir.list(), ElementsAre(c.name));
        EXPECT_EQ(log.countContaining(path), 1u);
    }
}

TEST(FileUtilsWrite, AFailedRenameRemovesTheTemporary) {
    TempDir dir;
    // A directory in the way makes the final rename fail
    dir.write("settings.json/keep", "inside");
    // A file cannot be renamed over a directory, so this fails after the new contents are already
    // written, and the finished temporary has to be cleaned up.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("settings.json"), "new"));
    EXPECT_THAT(dir.list(), ElementsAre("settings.json"));
    EXPECT_EQ(FileUtils::readFile(dir.file("settings.json/keep")), "inside");
}

}  // namespace
}  // namespace engine

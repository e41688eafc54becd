/*
 * Runs the fuzzers' checks over files on disk as ordinary tests, one test for each row of the
 * reader table. A row's inputs come from the regression and seed folders that carry its name, plus
 * the game's assets when it gives an extension. A check that returns text fails its input, and the
 * loop goes on to the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "tests/fuzz/ReaderChecks.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
    const char* name;
    std::string (*check)(std::string_view);
    // The game's own files of this kind are seeds too
    const char* assetExtension;
};

// The name picks the input folders and also ends the test's name, so it must match the folders and
// keep to letters, digits and underscores.
const Reader kReaders[] = {
    {"atlas", fuzzing::checkAtlas, ".atlas"},
    {"skeleton_json", fuzzing::checkSkeletonJson, ".json"},
    {"settings_file", fuzzing::checkSettingsFile, nullptr},
    {"banner_height", fuzzing::checkBannerHeight, nullptr},
};

// Test names show the reader, not its bytes
void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.name;
}

std::vector<fs::path> inputsOf(const Reader& reader) {
    const fs::path fuzzDir = fs::path(ABC_SOURCE_DIR) / "tests" / "fuzz";
    std::vector<fs::path> inputs;
    for (const fs::path& dir :
         {fuzzDir / "regressions" / reader.name, fuzzDir / "seeds" / reader.name}) {
        // A reader may lack either folder, and iterating a missing directory would throw.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) inputs.push_back(entry.path());
    }
    if (reader.assetExtension) {
        for (const auto& entry : fs::directory_iterator(ABC_ASSET_ROOT))
            if (entry.path().extension() == reader.assetExtension) inputs.push_back(entry.path());
    }
    return inputs;
}

class ReaderRegressions : public ::testing::TestWithParam<Reader> {};

// Every input a fuzzer once broke a reader with, and every seed, passes the fuzzer's own check
TEST_P(ReaderRegressions, EveryKeptInputPassesTheCheck) {
    engine::setLogToStderr(false);
    const std::vector<fs::path> inputs = inputsOf(GetParam());
    // Without this a wrong path would pass with nothing checked.
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        std::optional<std::string> contents = engine::FileUtils::readFile(input.string());
        // Stops here on an unreadable file, because the next line dereferences the contents.
        ASSERT_TRUE(contents) << input;
        EXPECT_EQ(GetParam().check(*contents), "") << input;
    }
    // Later tests in the same process get their log back.
    engine::setLogToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(, ReaderRegressions, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

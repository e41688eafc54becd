/*
 * Runs the built skeleton-view tool as a child process and checks the text it prints and its exit
 * code. Each test puts together a command line, passes it through the shell and looks for expected
 * fragments in the joined output, so extra log lines do no harm. Good inputs come from the fixture
 * folder, and broken ones are made from them in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/engine/TempDir.h"

namespace {

const std::string kFixtures = ABC_SOURCE_DIR "/tests/fixtures/skeleton/";

struct ToolRun {
    // Stays -1 when the pipe could not be opened or the tool did not exit normally, so it matches
    // no expected code.
    int exitCode = -1;
    std::string output;
};

// Runs the tool with the arguments (quoted by the caller), stdout and stderr together
ToolRun runSkeletonView(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(SKELETON_VIEW) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // The output is read to its end first, so the tool cannot block on a full pipe. Only then does
    // pclose wait for it; the exit code in the status is valid only if WIFEXITED holds.
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string readFile(const std::string& path) {
    std::ifstream in(kFixtures + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string hatchlingArguments() {
    return "--json " + kFixtures + "hatchling.json --atlas " + kFixtures + "hatchling.atlas";
}

TEST(SkeletonView, PrintsCountsAnimationsAndTheSetupBounds) {
    ToolRun run = runSkeletonView(hatchlingArguments());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("bones: 5\nslots: 4\nskins: 1\nanimations: 3\n"
                              "  blink 0.200\n  flap 0.500\n  hop 0.600\n"
                              "bounds: -40.00 0.00 92.00 80.00\n"),
              std::string::npos)
        << run.output;

    // Halving the scale halves the bounds: -40 becomes -20, 92 becomes 46 and 80 becomes 40.
    ToolRun half = runSkeletonView(hatchlingArguments() + " --scale 0.5");
    EXPECT_NE(half.output.find("bounds: -20.00 0.00 46.00 40.00\n"), std::string::npos)
        << half.output;
}

TEST(SkeletonView, RendersAMomentToAPicture) {
    fixtures::TempDir dir;
    const std::string out = dir.file("hop.png");
    ToolRun run =
        runSkeletonView(hatchlingArguments() + " --animation hop --time 0.3 --out " + out);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("pose bounds: -36.00 26.00 82.80 88.00\n"), std::string::npos)
        << run.output;
    std::ifstream png(out, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with one non-ASCII byte and then the letters PNG, so the first byte is
    // skipped. If the file is missing, the zeroed buffer makes the check fail.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(SkeletonView, BadFilesAndArgumentsGiveAMessageAndAnExitCode) {
    fixtures::TempDir dir;
    const std::string json = readFile("hatchling.json");
    const std::string atlas = readFile("hatchling.atlas");
    // The page picture goes beside the atlas copies, so that a case fails for its own defect and
    // not for a missing picture.
    dir.write("hatchling.png", readFile("hatchling.png"));
    const std::string good = dir.write("good.json", json);
    const std::string goodAtlas = dir.write("good.atlas", atlas);
    const std::string truncated = dir.write("truncated.json", json.substr(0, json.size() / 2));
    std::string withoutBeak = atlas.substr(0, atlas.find("beak"));
    const std::string partial = dir.write("partial.atlas", withoutBeak);
    std::string otherPage = atlas;
    // Both names are 13 characters long, and the new one names a picture that is never written to
    // the folder.
    otherPage.replace(otherPage.find("hatchling.png"), 13, "elsewhere.png");
    const std::string missingPage = dir.write("missing-page.atlas", otherPage);

    struct Case {
        const char* what;
        std::string arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 1 marks input that could not be used, 2 a command line refused before any file is
    // read. The unknown option is given a value, so it reaches the check of its name instead of
    // stopping as an option without one.
    const Case cases[] = {
        {"truncated skeleton", "--json " + truncated + " --atlas " + goodAtlas, 1,
         "not a JSON object"},
        {"missing skeleton", "--json " + dir.file("none.json") + " --atlas " + goodAtlas, 1,
         "missing file"},
        {"atlas without a region", "--json " + good + " --atlas " + partial, 1,
         "the atlas has no region beak"},
        {"atlas without its page picture", "--json " + good + " --atlas " + missingPage, 1,
         "elsewhere.png"},
        {"unknown animation", "--json " + good + " --atlas " + goodAtlas + " --animation dance", 1,
         "no animation dance"},
        {"no atlas", "--json " + good, 2, "usage"},
        {"a picture without a moment", "--json " + good + " --atlas " + goodAtlas + " --out x.png",
         2, "usage"},
        {"bad scale", "--json " + good + " --atlas " + goodAtlas + " --scale -1", 2, "usage"},
        {"unknown option", "--json " + good + " --atlas " + goodAtlas + " --fast 1", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolRun run = runSkeletonView(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace

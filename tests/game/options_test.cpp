#include <gtest/gtest.h>

#include <cstdlib>

#include "apps/GameSession.h"
#include "apps/Options.h"
#include "engine/io/FileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

namespace {

// A command line without the program's name, and whether it must be accepted.
struct Case {
    std::vector<std::string> args;
    bool ok;
};

TEST(OptionsTest, AcceptsWhatBothProgramsTakeAndRefusesTheRest) {
    const Case cases[] = {
        {{}, true},
        {{"--headless", "--seconds", "70"}, true},
        {{"--seed", "42", "--portrait", "--data-dir", "d", "--assets", "a", "--screenshots", "s"},
         true},
        {{"--headless"}, false},
        {{"--seconds"}, false},
        {{"--seconds", "-1"}, false},
        {{"--seconds", "soon"}, false},
        {{"--seed", "-3"}, false},
        {{"--seed", "12x"}, false},
        {{"--headless", "--autoplay"}, true},
        {{"--autoplay", "--levels", "3-5", "--max-seconds", "600"}, true},
        {{"--autoplay", "--levels", "26"}, true},
        {{"--autoplay", "--levels", "0-4"}, false},
        {{"--autoplay", "--levels", "5-3"}, false},
        {{"--autoplay", "--levels", "1-27"}, false},
        {{"--autoplay", "--levels", "a-c"}, false},
        {{"--autoplay", "--levels", "3-"}, false},
        {{"--autoplay", "--max-seconds", "never"}, false},
        {{"--autoplay", "--seconds", "10"}, false},
        {{"--headless", "--monkey", "20000", "--seed", "7", "--max-seconds", "3000"}, true},
        {{"--monkey", "0"}, false},
        {{"--monkey", "many"}, false},
        {{"--monkey", "10", "--autoplay"}, false},
        {{"--monkey", "10", "--seconds", "5"}, false},
        {{"--monkey", "10", "--levels", "1-2"}, false},
        {{"--levels", "1-2"}, false},
        {{"--headless", "--levels", "3-5", "--aim-probe", "300", "--seed", "2"}, true},
        {{"--aim-probe", "0"}, false},
        {{"--aim-probe", "lots"}, false},
        {{"--aim-probe"}, false},
        {{"--aim-probe", "40", "--seconds", "5"}, false},
        {{"--aim-probe", "40", "--monkey", "10"}, false},
        {{"--max-seconds", "100"}, false},
        {{"--headless", "--real-presses", "--levels", "2-3", "--window", "1920x1080"}, true},
        {{"--headless", "--real-presses", "--aim-probe", "40"}, true},
        {{"--real-presses"}, false},
        {{"--real-presses", "--levels", "2-3"}, false},
        {{"--headless", "--real-presses", "--seconds", "5"}, false},
        {{"--headless", "--real-presses", "--monkey", "10"}, false},
        {{"--headless", "--autoplay", "--real-time", "--frame-report"}, true},
        {{"--frame-report", "--seconds", "5"}, true},
        {{"--real-time", "--seconds", "5"}, false},
        {{"--headless", "--monkey", "10", "--frame-report"}, false},
        // Drawing one frame in N: none but the screenshots, every frame, the most apart, past it
        {{"--headless", "--autoplay", "--draw-every", "0"}, true},
        {{"--headless", "--monkey", "10", "--draw-every", "1"}, true},
        {{"--headless", "--seconds", "5", "--draw-every", "3600"}, true},
        {{"--headless", "--autoplay", "--draw-every", "3601"}, false},
        {{"--headless", "--autoplay", "--draw-every", "-1"}, false},
        {{"--headless", "--autoplay", "--draw-every", "often"}, false},
        {{"--headless", "--autoplay", "--draw-every"}, false},
        {{"--seconds", "5", "--draw-every", "2"}, false},
        {{"--fullscreen"}, false},
        {{"--window", "1920x1080"}, true},
        {{"--window", "200x16384"}, true},
        {{"--window"}, false},
        {{"--window", "1920"}, false},
        {{"--window", "1920x"}, false},
        {{"--window", "x1080"}, false},
        {{"--window", "1920X1080"}, false},
        {{"--window", "-1920x1080"}, false},
        {{"--window", "199x768"}, false},
        {{"--window", "1024x16385"}, false},
        // Each side at its limits, just past them, on the other axis too
        {{"--window", "16384x200"}, true},
        {{"--window", "768x199"}, false},
        {{"--window", "16385x1024"}, false},
        {{"--portrait", "--window", "800x600"}, false},
        {{"--window", "1024x768", "--portrait"}, false},
        {{"extra"}, false},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        ParseResult r = parseOptions(c.args);
        EXPECT_EQ(r.error.empty(), c.ok) << joined << "-> " << r.error;
    }
}

TEST(OptionsTest, ValuesArriveIntact) {
    ParseResult r = parseOptions({"--seed", "18446744073709551615", "--seconds", "2.5",
                                  "--data-dir", "my dir", "--portrait"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(*r.options.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.dataDir, "my dir");
    EXPECT_TRUE(r.options.portrait);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.autoplay);
    EXPECT_EQ(r.options.firstLevel, 1);
    EXPECT_EQ(r.options.lastLevel, 26);
    EXPECT_EQ(r.options.drawEvery, kHeadlessDrawEvery);
    EXPECT_EQ(parseOptions({"--headless", "--autoplay", "--draw-every", "7"}).options.drawEvery, 7);
}

TEST(OptionsTest, AutoplayKeepsItsRangeAndBound) {
    ParseResult r = parseOptions({"--autoplay", "--levels", "24-26", "--max-seconds", "90.5"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.firstLevel, 24);
    EXPECT_EQ(r.options.lastLevel, 26);
    EXPECT_DOUBLE_EQ(*r.options.maxSeconds, 90.5);
}

// The window asked for, the usual one and the portrait one
TEST(OptionsTest, TheWindowIsTheOneAskedFor) {
    struct Shape {
        std::vector<std::string> args;
        int width, height;
    };
    const Shape shapes[] = {{{}, 1024, 768},
                            {{"--portrait"}, 768, 1024},
                            {{"--window", "1000x1000"}, 1000, 1000},
                            {{"--window", "1920x1080"}, 1920, 1080},
                            {{"--window", "600x1400"}, 600, 1400},
                            {{"--window", "16384x200"}, 16384, 200}};
    for (const Shape& s : shapes) {
        ParseResult r = parseOptions(s.args);
        ASSERT_TRUE(r.error.empty()) << r.error;
        int width = 0, height = 0;
        windowSizeOf(r.options, width, height);
        EXPECT_EQ(width, s.width);
        EXPECT_EQ(height, s.height);
    }
}

TEST(OptionsTest, AimProbeIsPlayedByTheBot) {
    ParseResult r = parseOptions({"--aim-probe", "260", "--levels", "2-4"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.aimTouches, 260);
    // --aim-probe switches autoplay on by itself, so --levels is accepted without --autoplay.
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.firstLevel, 2);
    EXPECT_EQ(r.options.lastLevel, 4);
    // Autoplay alone must not start a probe.
    EXPECT_FALSE(parseOptions({"--autoplay"}).options.aimTouches);
}

TEST(OptionsTest, RealPressesArePlayedByTheBot) {
    ParseResult r = parseOptions({"--headless", "--real-presses", "--levels", "5-7"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.realPresses);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.firstLevel, 5);
    EXPECT_EQ(r.options.lastLevel, 7);
    EXPECT_FALSE(parseOptions({"--headless", "--autoplay"}).options.realPresses);
    EXPECT_EQ(parseOptions({"--real-presses"}).error, "--real-presses needs --headless");
}

}  // namespace

// Players' settings stay where earlier versions kept them unless the command line names a folder
TEST(RunPreparationTest, TheWritableFolderIsTheGamesOwnUnderXdgOrTheOneGiven) {
    fixtures::TempDir xdg;
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, because the text getenv points to may change with the variable.
    // Afterwards savedXdg only tells whether it was set at all.
    const std::string saved = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    struct Run {
        std::string dataDir;
        std::string expected;
    } runs[] = {
        {"", xdg.path() + "/abc-hatch/"},
        {xdg.path() + "/given", xdg.path() + "/given/"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.dataDir);
        // Drops the path the last run chose, so prepareRun has to choose again.
        files->setWritablePath("");
        Options options;
        options.dataDir = run.dataDir;
        ASSERT_EQ(prepareRun(options, "options_test"), 0);
        // The path ends in a slash even when the folder was given without one.
        EXPECT_EQ(files->getWritablePath(), run.expected);
    }
    files->setWritablePath("");
    // A variable that was unset is removed again rather than left empty, so later tests find the
    // environment as it was.
    savedXdg ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/firebase/Analytics.h"
#include "bridge/firebase/App.h"
#include "engine/analytics/AnalyticsRecorder.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

namespace {

using engine::AnalyticsRecord;
using engine::AnalyticsRecorder;
using ::testing::ElementsAre;

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        sink =
            AnalyticsRecorder::addSink([this](const AnalyticsRecord& r) { records.push_back(r); });
    }
    // Sinks and clock belong to the recorder and outlast a test. The sink captures this, so it is
    // removed here, before the members it writes to are destroyed. A test's clock may read a local
    // variable, so it must not stay set for the next test.
    ~AnalyticsTest() override {
        AnalyticsRecorder::removeSink(sink);
        AnalyticsRecorder::setClock(nullptr);
    }

    // Every line of analytics.jsonl, each parsed on its own
    std::vector<nlohmann::json> fileLines() const {
        std::ifstream file(writable.file(AnalyticsRecorder::fileName()));
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(file, line);) {
            // The parser throws on a broken line, so a record that spilled over a raw line break
            // would fail the test.
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    // The order of these members matters: files is built from the paths of both directories, so
    // they must be constructed before it and destroyed after it.
    fixtures::TempDir writable;
    fixtures::TempDir assets;
    fixtures::ScopedFileUtils files{writable.path(), assets.path()};
    std::vector<AnalyticsRecord> records;
    int sink = 0;
};

TEST_F(AnalyticsTest, ScreensAndEventsAreRecordedInOrderEverywhere) {
    fixtures::LogCapture log;
    double gameTime = 1.5;
    // Captured by reference, so assigning gameTime later moves the clock. The first two records
    // carry 1.5 and the last two 42.25.
    AnalyticsRecorder::setClock([&] { return gameTime; });

    firebase::App* app = firebase::App::Create(nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    // A second Create returns the same app and logs nothing, which is why "app created" appears
    // once in the log below.
    EXPECT_EQ(firebase::App::Create(nullptr, nullptr), app);
    firebase::analytics::Initialize(*app);
    firebase::analytics::SetCurrentScreen("Mainscreen", "Mainscreen");
    firebase::analytics::LogEvent("Mainscreen");
    gameTime = 42.25;
    firebase::analytics::SetCurrentScreen("Alphabet", "Alphabet");
    firebase::analytics::LogEvent("AlphabetStart1");

    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, "screen");
    EXPECT_EQ(records[0].screenClass, "Mainscreen");
    EXPECT_EQ(records[3].name, "AlphabetStart1");
    EXPECT_EQ(records[3].time, 42.25);

    std::vector<nlohmann::json> lines = fileLines();
    // Stops here on a wrong count, before the lines are indexed.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[0],
        (nlohmann::json{
            {"time", 1.5}, {"kind", "screen"}, {"name", "Mainscreen"}, {"class", "Mainscreen"}}));
    // An event line has no "class" member, unlike a screen line; comparing whole objects catches
    // an extra one.
    EXPECT_EQ(lines[1], (nlohmann::json{{"time", 1.5}, {"kind", "event"}, {"name", "Mainscreen"}}));
    EXPECT_EQ(lines[2]["name"], "Alphabet");
    EXPECT_EQ(lines[3],
              (nlohmann::json{{"time", 42.25}, {"kind", "event"}, {"name", "AlphabetStart1"}}));

    EXPECT_THAT(
        log.lines(),
        ElementsAre("analytics: app created", "analytics: initialized",
                    "analytics: screen Mainscreen (Mainscreen)", "analytics: event Mainscreen",
                    "analytics: screen Alphabet (Alphabet)", "analytics: event AlphabetStart1"));
}

TEST_F(AnalyticsTest, WithoutAGameClockTimeIsSecondsSinceStart) {
    firebase::analytics::LogEvent("first");
    firebase::analytics::LogEvent("second");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GE(records[0].time, 0.0);
    // Rules out a time counted from 1970, which would be over a billion seconds.
    EXPECT_LT(records[0].time, 600.0);
    // Equality is allowed because both events may read the same clock value.
    EXPECT_GE(records[1].time, records[0].time);
}

TEST_F(AnalyticsTest, OddNamesStillGiveOneValidJsonLineEach) {
    // Quote, line break and backslash must be escaped to keep the record on one line, and a null
    // class is written as an empty string.
    firebase::analytics::SetCurrentScreen("Level \"1\"\n\\", nullptr);
    firebase::analytics::LogEvent("\xFF\xFE not text");
    firebase::analytics::LogEvent("Zebra \xF0\x9F\xA6\x93");
    firebase::analytics::LogEvent(nullptr);

    std::vector<nlohmann::json> lines = fileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "Level \"1\"\n\\");
    EXPECT_EQ(lines[0]["class"], "");
    // FF and FE can never occur in UTF-8. Each is replaced by U+FFFD, whose bytes are EF BF BD, so
    // two bad bytes become six valid ones.
    EXPECT_EQ(lines[1]["name"], "\xEF\xBF\xBD\xEF\xBF\xBD not text");
    EXPECT_EQ(lines[2]["name"], "Zebra \xF0\x9F\xA6\x93");
    EXPECT_EQ(lines[3]["name"], "");
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnceAndTheSinksStillHear) {
    // A directory where the file should be cannot be opened for writing
    writable.write(AnalyticsRecorder::fileName() + "/inside", "");
    fixtures::LogCapture log;
    firebase::analytics::LogEvent("one");
    firebase::analytics::LogEvent("two");
    // Two events fail to reach the file but only the first failure is logged; both still reach the
    // sink.
    EXPECT_EQ(log.countContaining("analytics: cannot write"), 1u);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(AnalyticsTest, ASymbolicLinkIsNotWrittenThroughAndIsReportedOnce) {
    fixtures::TempDir outside;
    const std::string target = outside.write("elsewhere.txt", "mine\n");
    std::filesystem::create_symlink(target, writable.file(AnalyticsRecorder::fileName()));
    fixtures::LogCapture log;
    firebase::analytics::LogEvent("one");
    firebase::analytics::LogEvent("two");
    EXPECT_EQ(log.countContaining("analytics: cannot write"), 1u);
    EXPECT_EQ(records.size(), 2u);
    std::ifstream file(target);
    // The link's target must keep its text, which shows that nothing was appended or truncated
    // through the link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "mine\n");
}

TEST_F(AnalyticsTest, AFifoIsNeitherWaitedOnNorWrittenAndIsReportedOnce) {
    const std::string fifo = writable.file(AnalyticsRecorder::fileName());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader on the other end, so that even an open that does not wait would succeed
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open at once; without it the open would wait for a writer
    // that has not started yet.
    ASSERT_GE(reader, 0);
    fixtures::LogCapture log;
    // Recorded on another thread, so that this one can time it and notice if opening or writing
    // the FIFO blocks.
    auto recording = std::async(std::launch::async, [] {
        firebase::analytics::LogEvent("one");
        firebase::analytics::LogEvent("two");
    });
    const bool finished = recording.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    ::close(reader);
    ASSERT_TRUE(finished) << "recording waited on the FIFO";
    // Rethrows anything the task threw. The task has ended by now, so records can be read here
    // without a lock.
    recording.get();
    EXPECT_EQ(log.countContaining("analytics: cannot write"), 1u);
    EXPECT_EQ(records.size(), 2u);
}

// A disk that fills in the middle of a record, made by the file size limit: the record is
// reported with the error that stopped it, and the next one starts a line of its own, so a
// reader that skips what does not parse loses only the torn record
TEST_F(AnalyticsTest, ARecordCutShortIsReportedWithItsErrorAndTheNextStartsItsOwnLine) {
    firebase::analytics::LogEvent("first");
    const auto size = std::filesystem::file_size(writable.file(AnalyticsRecorder::fileName()));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = size + 10;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    fixtures::LogCapture log;
    firebase::analytics::LogEvent("second, longer than what fits");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(log.countContaining("analytics: cannot write"), 1u);
    EXPECT_EQ(log.countContaining(std::strerror(EFBIG)), 1u);
    EXPECT_EQ(std::filesystem::file_size(writable.file(AnalyticsRecorder::fileName())), size + 10);

    // The next run of the game appends again
    firebase::analytics::LogEvent("third");
    std::ifstream file(writable.file(AnalyticsRecorder::fileName()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "first");
    EXPECT_TRUE(nlohmann::json::parse(lines[1], nullptr, false).is_discarded()) << lines[1];
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "third");
    EXPECT_EQ(records.size(), 3u);
}

// A file that already ends in a newline gets no empty line between records
TEST_F(AnalyticsTest, AWholeFileGetsNoEmptyLineBeforeTheNextRecord) {
    writable.write(AnalyticsRecorder::fileName(), "{\"name\":\"kept\"}\n");
    firebase::analytics::LogEvent("next");
    std::ifstream file(writable.file(AnalyticsRecorder::fileName()));
    const std::string text(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << text;
    EXPECT_EQ(fileLines().size(), 2u);
}

}  // namespace

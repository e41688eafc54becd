#include "engine/analytics/AnalyticsRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

const auto processStart = std::chrono::steady_clock::now();

struct RecorderState {
    std::mutex mutex;
    std::map<int, AnalyticsRecorder::Sink> sinks;
    int nextHandle = 1;
    std::function<double()> clock;
    // A file that cannot be written is reported once, not on every record
    std::string unwritablePath;
};

RecorderState& state() {
    static RecorderState s;
    return s;
}

double secondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

std::string toJsonLine(const AnalyticsRecord& record) {
    nlohmann::ordered_json line = {
        {"time", record.time}, {"kind", record.kind}, {"name", record.name}};
    if (record.kind == "screen") line["class"] = record.screenClass;
    // Bytes that are not UTF-8 become U+FFFD instead of failing the whole line
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes all of text: a write cut short (a full disk) is carried on for the rest, so the error
// reported is the one that stopped it
[[nodiscard]] bool writeAll(int fd, const std::string& text, std::string& why) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        written += size_t(n);
    }
    return true;
}

// Appends only to a regular file in the data directory: a symbolic link is not followed, so
// nothing is written outside it, and a FIFO or device is refused without waiting on it
[[nodiscard]] bool appendLine(const std::string& path, const std::string& line, std::string& why) {
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                    0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        why = "it is not a regular file";
    } else {
        std::string text = line + '\n';
        // A record torn by an earlier failure stays a line of its own, so this one is whole
        char last = '\n';
        if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            text.insert(text.begin(), '\n');
        ok = writeAll(fd, text, why);
    }
    ::close(fd);
    return ok;
}

void appendToFile(RecorderState& s, const std::string& line) {
    std::string path = FileUtils::getInstance()->getWritablePath() + AnalyticsRecorder::fileName();
    std::string why;
    if (appendLine(path, line, why)) return;
    if (s.unwritablePath != path)
        log("analytics: cannot write %s (%s); records go nowhere", path.c_str(), why.c_str());
    s.unwritablePath = path;
}

}  // namespace

void AnalyticsRecorder::record(const std::string& kind, const std::string& name,
                               const std::string& screenClass) {
    RecorderState& s = state();
    AnalyticsRecord record{0, kind, name, screenClass};
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        record.time = s.clock ? s.clock() : secondsSinceStart();
        appendToFile(s, toJsonLine(record));
        sinks = s.sinks;
    }
    if (kind == "screen") {
        log("analytics: screen %s (%s)", name.c_str(), screenClass.c_str());
    } else {
        log("analytics: %s %s", kind.c_str(), name.c_str());
    }
    // Outside the lock, so a sink may record or remove itself
    for (auto& [handle, sink] : sinks) sink(record);
}

int AnalyticsRecorder::addSink(Sink sink) {
    RecorderState& s = state();
    std::lock_guard lock(s.mutex);
    int handle = s.nextHandle++;
    s.sinks.emplace(handle, std::move(sink));
    return handle;
}

void AnalyticsRecorder::removeSink(int handle) {
    RecorderState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(handle);
}

void AnalyticsRecorder::setClock(std::function<double()> clock) {
    RecorderState& s = state();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

}  // namespace engine

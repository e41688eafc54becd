/*
 * Formats printf-style lines and passes each to write, which either keeps it for logHeldBack on
 * the same thread or sends it to stderr and the sinks. The sinks and the stderr switch are shared
 * under one mutex, while heldBack belongs to each thread, so holding lines back on a worker leaves
 * other threads' logging as it was.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogSink> sinks;
    int nextHandle = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

// The lines logHeldBack keeps for this thread while its work runs
thread_local std::vector<std::string>* heldBack = nullptr;

void write(std::string line) {
    if (heldBack) {
        heldBack->push_back(std::move(line));
        return;
    }
    LogState& s = state();
    // Copy the sinks so a sink may log or remove itself without deadlock
    std::map<int, LogSink> sinks;
    bool toStderr;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        toStderr = s.toStderr;
    }
    if (toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // A sink removed after the copy was made can still get this line.
    for (auto& [handle, sink] : sinks) sink(line);
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // The first pass only measures and uses up its own copy of the arguments. For "%d" with 42 it
    // returns 2, and the second pass then writes 2 characters and the terminator.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    write(std::move(line));
}

std::vector<std::string> logHeldBack(const std::function<void()>& work) {
    std::vector<std::string> lines;
    // Nested calls each collect their own lines, and the outer list takes over again afterwards.
    std::vector<std::string>* outer = std::exchange(heldBack, &lines);
    work();
    heldBack = outer;
    return lines;
}

void logLines(const std::vector<std::string>& lines) {
    // Goes through write, so inside another logHeldBack the lines are held again.
    for (const std::string& line : lines) write(line);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int handle = s.nextHandle++;
    s.sinks.emplace(handle, std::move(sink));
    return handle;
}

void removeLogSink(int handle) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(handle);
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = vformat(format, args);
    va_end(args);
    return out;
}

}  // namespace engine

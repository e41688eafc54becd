#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// One line per call to stderr and to every installed sink
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Returns a handle for removeLogSink
int addLogSink(LogSink sink);
void removeLogSink(int handle);
// Tests and headless runs may silence stderr while keeping the sinks
void setLogToStderr(bool enabled);

// Runs work with the lines this thread logs kept back instead of written, and returns them, so
// what a worker thread did can be told later on the game thread, where it belongs
std::vector<std::string> logHeldBack(const std::function<void()>& work);
// Writes lines kept back, as if they were logged now
void logLines(const std::vector<std::string>& lines);

// printf into a std::string
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

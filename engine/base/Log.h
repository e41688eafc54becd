#pragma once

#include <functional>
#include <string>

namespace engine {

// One line per call to stderr and to every installed sink
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Returns a handle for removeLogSink
int addLogSink(LogSink sink);
void removeLogSink(int handle);
// Tests and headless runs may silence stderr while keeping the sinks
void setLogToStderr(bool enabled);

// printf into a std::string
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

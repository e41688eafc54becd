#pragma once

#include <functional>
#include <string>

namespace engine {

// One analytics call as recorded: kind "screen" (with its class) or "event"
struct AnalyticsRecord {
    double time = 0;
    std::string kind;
    std::string name;
    std::string screenClass;
};

// Where the analytics stand-in puts what the game sends: a debug log line, a line of JSON in
// analytics.jsonl in the writable directory, and every sink a test installs. Only screen and
// event names are kept, nothing about the player
class AnalyticsRecorder {
public:
    using Sink = std::function<void(const AnalyticsRecord& record)>;

    static void record(const std::string& kind, const std::string& name,
                       const std::string& screenClass = {});

    // Returns a handle for removeSink
    static int addSink(Sink sink);
    static void removeSink(int handle);

    // The time stamped on records; the engine installs its game clock. Without one (or after
    // an empty function) records carry the seconds since the process started
    static void setClock(std::function<double()> clock);

    static std::string fileName() { return "analytics.jsonl"; }
};

}  // namespace engine

/*
 * Passes screen changes and events on to AnalyticsRecorder as text records; Initialize only writes
 * a log line and keeps nothing of the app.
 */
#include "bridge/firebase/Analytics.h"

#include "engine/analytics/AnalyticsRecorder.h"
#include "engine/base/Log.h"

namespace firebase::analytics {

namespace {
// Building a std::string from a null pointer is undefined, so null becomes an empty string first.
std::string orEmpty(const char* text) {
    return text ? text : "";
}
}  // namespace

void Initialize(const App&) {
    engine::log("analytics: initialized");
}

void SetCurrentScreen(const char* screenName, const char* screenClass) {
    engine::AnalyticsRecorder::record("screen", orEmpty(screenName), orEmpty(screenClass));
}

void LogEvent(const char* name) {
    engine::AnalyticsRecorder::record("event", orEmpty(name));
}

}  // namespace firebase::analytics

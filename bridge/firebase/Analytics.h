#pragma once

#include "bridge/firebase/App.h"

namespace firebase::analytics {

// The operations of the analytics SDK the game calls. Each is recorded (see AnalyticsRecorder)
// whether or not Initialize ran, so nothing the game sends goes unseen
void Initialize(const App& app);
// A null class is recorded as an empty one
void SetCurrentScreen(const char* screenName, const char* screenClass);
void LogEvent(const char* name);

}  // namespace firebase::analytics

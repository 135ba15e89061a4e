#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Services {

// The social SDK of the desktop. Init completes on the next frame; with automatic app-event
// logging on, it then logs the app's activation, and app events become lines of service "social"
// in the analytics log, carrying the data-processing options in force (e.g. "LDU", limited data
// use). With automatic logging off, app events are dropped and counted. Main thread only.
class SocialService {
public:
    static bool IsInitialized();
    // The callback runs once the SDK is up (on a later frame; at once if it already is).
    static void Init(std::function<void()> onInitialized = {});
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static bool IsAutoLogAppEventsEnabled();
    static void SetDataProcessingOptions(std::vector<std::string> options, int country = 0, int state = 0);
    static const std::vector<std::string>& DataProcessingOptions();
    static int DataProcessingCountry();
    static int DataProcessingState();

    static void LogAppEvent(std::string_view name);
    static int DroppedCount();
    // Tests only.
    static void Reset();
};

} // namespace Engine::Services

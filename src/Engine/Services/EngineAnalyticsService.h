#pragma once

#include "Engine/Services/AnalyticsLog.h"

#include <string_view>
#include <vector>

namespace Engine::Services {

// The engine's own analytics. Custom events become lines of service "engine_analytics" in the
// analytics log while analytics is enabled; disabled, they are dropped and counted. The switches
// start as an engine ships: enabled, with device statistics, tracking not limited.
// Main thread only.
class EngineAnalyticsService {
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetDeviceStatsEnabled(bool enabled);
    static bool IsDeviceStatsEnabled();
    static void SetLimitUserTracking(bool limit);
    static bool IsLimitUserTracking();
    static void SetInitializeOnStartup(bool initialize);
    static bool IsInitializeOnStartup();

    // False when the event was dropped.
    static bool CustomEvent(std::string_view name, std::vector<AnalyticsField> parameters = {});
    static int DroppedCount();
    // Tests only.
    static void Reset();
};

} // namespace Engine::Services

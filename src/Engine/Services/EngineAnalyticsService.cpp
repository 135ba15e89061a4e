/*
 * Passes custom events to the analytics log under a set of process-wide switches. CustomEvent
 * checks the enabled switch first, then lets two others decide whether a device field is added.
 * The initialize-on-startup switch is merely stored and read back here.
 */
#include "Engine/Services/EngineAnalyticsService.h"

namespace Engine::Services {

namespace {

struct State {
    bool enabled = true;
    bool deviceStats = true;
    bool limitTracking = false;
    bool initializeOnStartup = true;
    int dropped = 0;
};

State& S() {
    static State state;
    return state;
}

} // namespace

void EngineAnalyticsService::SetEnabled(bool enabled) {
    S().enabled = enabled;
}
bool EngineAnalyticsService::IsEnabled() {
    return S().enabled;
}
void EngineAnalyticsService::SetDeviceStatsEnabled(bool enabled) {
    S().deviceStats = enabled;
}
bool EngineAnalyticsService::IsDeviceStatsEnabled() {
    return S().deviceStats;
}
void EngineAnalyticsService::SetLimitUserTracking(bool limit) {
    S().limitTracking = limit;
}
bool EngineAnalyticsService::IsLimitUserTracking() {
    return S().limitTracking;
}
void EngineAnalyticsService::SetInitializeOnStartup(bool initialize) {
    S().initializeOnStartup = initialize;
}
bool EngineAnalyticsService::IsInitializeOnStartup() {
    return S().initializeOnStartup;
}

// The parameters are taken by value, so the added field never shows up in the caller's vector.
// With the default switches, an event given two parameters is logged with three, "device" last.
bool EngineAnalyticsService::CustomEvent(std::string_view name, std::vector<AnalyticsField> parameters) {
    if (!S().enabled) {
        ++S().dropped;
        return false;
    }
    // The device's statistics ride along only while the player allows them.
    if (S().deviceStats && !S().limitTracking) parameters.push_back({"device", std::string("desktop")});
    // A false from the log is passed on as it is and does not raise the dropped count.
    return AnalyticsLog::Record("engine_analytics", name, std::move(parameters));
}

int EngineAnalyticsService::DroppedCount() {
    return S().dropped;
}
void EngineAnalyticsService::Reset() {
    S() = State{};
}

} // namespace Engine::Services

/*
 * Applies the privacy choice to the engine's analytics by setting four switches together. Init,
 * OptIn and OptOut all end in the same helper, so the switches cannot drift apart.
 */
#include "Consent/EngineAnalyticsPrivacyTrackingTool.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/EngineAnalyticsService.h"

namespace Consent {

using Engine::Services::EngineAnalyticsService;

namespace {
void Switch(bool on) {
    EngineAnalyticsService::SetEnabled(on);
    EngineAnalyticsService::SetDeviceStatsEnabled(on);
    // The one inverted switch: opting in passes false here, which lifts the limit.
    EngineAnalyticsService::SetLimitUserTracking(!on);
    EngineAnalyticsService::SetInitializeOnStartup(on);
}
} // namespace

Engine::Task<Engine::Rx::Unit> EngineAnalyticsPrivacyTrackingTool::Init(bool isOptIn) {
    isOptIn ? OptIn() : OptOut();
    Engine::TaskCompletionSource<Engine::Rx::Unit> done;
    // Everything above is done synchronously, so the returned task is already complete.
    done.SetResult({});
    return done.GetTask();
}

void EngineAnalyticsPrivacyTrackingTool::OptIn() {
    Engine::Debug::Log("#WrenL : EngineAnalyticsOptIn");
    Switch(true);
}

void EngineAnalyticsPrivacyTrackingTool::OptOut() {
    Engine::Debug::Log("#WrenL : EngineAnalyticsOptOut");
    Switch(false);
}

} // namespace Consent

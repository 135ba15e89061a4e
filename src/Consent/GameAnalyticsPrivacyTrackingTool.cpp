#include "Consent/GameAnalyticsPrivacyTrackingTool.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/GameAnalyticsService.h"

namespace Consent {

using Engine::Services::GameAnalyticsService;

Engine::Task<Engine::Rx::Unit> GameAnalyticsPrivacyTrackingTool::Init(bool isOptIn) {
    // The switch goes first so that not even the start-up events leave an opted-out device.
    isOptIn ? OptIn() : OptOut();
    GameAnalyticsService::Initialize();
    Engine::TaskCompletionSource<Engine::Rx::Unit> done;
    done.SetResult({});
    return done.GetTask();
}

void GameAnalyticsPrivacyTrackingTool::OptIn() {
    Engine::Debug::Log("#WrenL : GameAnalyticeOptIn");
    GameAnalyticsService::SetEnabledEventSubmission(true);
}

void GameAnalyticsPrivacyTrackingTool::OptOut() {
    Engine::Debug::Log("#WrenL : GameAnalyticsOptOut");
    GameAnalyticsService::SetEnabledEventSubmission(false);
}

} // namespace Consent

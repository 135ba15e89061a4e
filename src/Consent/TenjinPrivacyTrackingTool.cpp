/*
 * Passes the privacy choice to the attribution service and, in Init, connects it. Each call
 * fetches the service by the same API key, so this class keeps no service state of its own.
 */
#include "Consent/TenjinPrivacyTrackingTool.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/AttributionService.h"

namespace Consent {

using Engine::Services::AttributionService;

Engine::Task<Engine::Rx::Unit> TenjinPrivacyTrackingTool::Init(bool isOptIn) {
    // The choice goes in before Connect, so the connection starts with it already set.
    isOptIn ? OptIn() : OptOut();
    AttributionService& instance = AttributionService::GetInstance(_apiKey);
    instance.SetAppStoreType(AttributionService::AppStoreType::GooglePlay);
    instance.Connect();
    instance.SubscribeAdImpressions();
    Engine::TaskCompletionSource<Engine::Rx::Unit> done;
    done.SetResult({});
    return done.GetTask();
}

void TenjinPrivacyTrackingTool::OptIn() {
    Engine::Debug::Log("#WrenL : TenjinOptIn");
    AttributionService::GetInstance(_apiKey).OptIn();
}

void TenjinPrivacyTrackingTool::OptOut() {
    Engine::Debug::Log("#WrenL : TenjinOptOut");
    AttributionService::GetInstance(_apiKey).OptOut();
}

} // namespace Consent

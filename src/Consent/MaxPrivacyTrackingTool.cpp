#include "Consent/MaxPrivacyTrackingTool.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/AdService.h"

namespace Consent {

using Engine::Services::AdService;

namespace {
void Apply(bool optIn) {
    Engine::Debug::Log(optIn ? "#WrenL : MaxOptIn" : "#WrenL : MaxOptOut");
    AdService::SetDoNotSell(!optIn);
    AdService::SetHasUserConsent(optIn);
}
} // namespace

Engine::Task<Engine::Rx::Unit> MaxPrivacyTrackingTool::Init(bool isOptIn) {
    Engine::TaskCompletionSource<Engine::Rx::Unit> done;
    if (AdService::IsInitialized()) {
        Apply(isOptIn);
        done.SetResult({});
        return done.GetTask();
    }
    if (!_sdkKey.empty()) AdService::SetSdkKey(_sdkKey);
    // The choice must be in place before the first ad is requested, so it is applied as the SDK
    // reports its start, and the launcher goes on only after that. The tool may be gone by then.
    AdService::OnSdkInitialized() += [isOptIn, done] {
        if (done.IsDone()) return;
        Apply(isOptIn);
        done.SetResult({});
    };
    AdService::InitializeSdk();
    return done.GetTask();
}

void MaxPrivacyTrackingTool::OptIn() {
    Apply(true);
}

void MaxPrivacyTrackingTool::OptOut() {
    Apply(false);
}

} // namespace Consent

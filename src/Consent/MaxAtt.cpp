/*
 * Starts the ad SDK if it is not running yet and answers false either way, at once or when the SDK
 * reports its start.
 */
#include "Consent/MaxAtt.h"

#include "Engine/Services/AdService.h"

namespace Consent {

using Engine::Services::AdService;

Engine::Task<bool> MaxAtt::ShowAtt() {
    Engine::TaskCompletionSource<bool> answer;
    if (AdService::IsInitialized()) {
        answer.SetResult(false);
        return answer.GetTask();
    }
    if (!_sdkKey.empty()) AdService::SetSdkKey(_sdkKey);
    AdService::OnSdkInitialized() += [answer] { answer.SetResult(false); };
    AdService::InitializeSdk();
    return answer.GetTask();
}

} // namespace Consent

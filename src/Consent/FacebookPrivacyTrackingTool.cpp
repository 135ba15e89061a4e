#include "Consent/FacebookPrivacyTrackingTool.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/SocialService.h"

namespace Consent {

using Engine::Services::SocialService;

namespace {
void Apply(bool optIn) {
    Engine::Debug::Log(optIn ? "#WrenL : FacebookOptIn" : "#WrenL : FacebookOptOut");
    SocialService::SetAutoLogAppEventsEnabled(optIn);
    if (optIn)
        SocialService::SetDataProcessingOptions({});
    else
        SocialService::SetDataProcessingOptions({"LDU"}, 0, 0);
}
} // namespace

Engine::Task<Engine::Rx::Unit> FacebookPrivacyTrackingTool::Init(bool isOptIn) {
    if (SocialService::IsInitialized())
        Apply(isOptIn);
    else // the SDK comes up on a later frame; nothing waits for it, and the tool may be gone by then
        SocialService::Init([isOptIn] { Apply(isOptIn); });
    Engine::TaskCompletionSource<Engine::Rx::Unit> done;
    done.SetResult({});
    return done.GetTask();
}

void FacebookPrivacyTrackingTool::OptIn() {
    Apply(true);
}

void FacebookPrivacyTrackingTool::OptOut() {
    Apply(false);
}

} // namespace Consent

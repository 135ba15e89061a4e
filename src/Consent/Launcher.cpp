/*
 * Runs the launch steps in a fixed order. The deep link is checked synchronously, before the
 * routine starts; the routine then waits for the consent step, preceded by the authorisation
 * prompt where one is required, and finally calls the completion callback.
 */
#include "Consent/Launcher.h"

#include "Consent/AttRequiredChecker.h"
#include "Consent/IAtt.h"
#include "Consent/PrivacyTrackingConsent.h"
#include "Consent/UrlParameterHandler.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"

namespace Consent {

Launcher::Launcher(std::shared_ptr<IAtt> att, std::shared_ptr<PrivacyTrackingConsent> privacyTrackingConsent)
    : _att(std::move(att)), _privacyTrackingConsent(std::move(privacyTrackingConsent)) {}

UrlParameterHandler* Launcher::InstantiateUrlParameterHandler() {
    // One for the whole process: a second launch checks with the one already there.
    auto* handler = Engine::ObjectQuery::FindObjectOfType<UrlParameterHandler>(true);
    if (!handler)
        handler = Engine::SceneObject::Create("UrlParameterHandler")->AddComponent<UrlParameterHandler>();
    // Checked on each call, for a handler found as well as for a new one.
    handler->CheckUrlParameter();
    return handler;
}

void Launcher::Initialize(std::function<void()> onCompleted, Engine::Behaviour& host) {
    InstantiateUrlParameterHandler();
    host.StartRoutine(Run(std::move(onCompleted)));
}

// The callback is taken by value so that it lives in the routine across its waits. The routine
// also uses this launcher's members, so the launcher must outlive it.
Engine::Routine Launcher::Run(std::function<void()> onCompleted) {
    co_await Initialize();
    if (onCompleted) onCompleted();
}

Engine::Routine Launcher::Initialize() {
    if (AttRequiredChecker::AttRequired()) {
        // Without a prompt object the consent step still runs.
        if (_att) {
            Engine::Task<bool> shown = _att->ShowAtt();
            co_await shown;
        }
        co_await _privacyTrackingConsent->Initialize(true, true);
    } else {
        // No default overrides the dialog, and tracking is allowed when nobody is asked.
        co_await _privacyTrackingConsent->Initialize(false, true);
    }
}

} // namespace Consent

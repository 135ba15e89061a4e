#pragma once

#include "Engine/Runtime/Routine.h"

#include <functional>
#include <memory>

namespace Engine {
class Behaviour;
}

namespace Consent {

class IAtt;
class PrivacyTrackingConsent;
class UrlParameterHandler;

// The launch: the deep link first, then the authorisation prompt where the platform has one, then
// the consent step.
class Launcher {
public:
    Launcher(std::shared_ptr<IAtt> att, std::shared_ptr<PrivacyTrackingConsent> privacyTrackingConsent);

    // Fire and forget: runs on `host` (ending with it) and calls onCompleted once the choice is applied.
    void Initialize(std::function<void()> onCompleted, Engine::Behaviour& host);
    Engine::Routine Initialize();

    // The process's deep-link handler, made on the first call, with its URL checked now.
    static UrlParameterHandler* InstantiateUrlParameterHandler();

private:
    Engine::Routine Run(std::function<void()> onCompleted);

    std::shared_ptr<IAtt> _att;
    std::shared_ptr<PrivacyTrackingConsent> _privacyTrackingConsent;
};

} // namespace Consent

#pragma once

#include "Engine/Runtime/Task.h"
#include "Engine/Rx/Unit.h"

namespace Consent {

// One tracking service that obeys the player's privacy choice.
class IPrivacyTrackingTool {
public:
    virtual ~IPrivacyTrackingTool() = default;
    // Applies the choice and starts the service; done once the service can be used.
    virtual Engine::Task<Engine::Rx::Unit> Init(bool isOptIn) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
};

} // namespace Consent

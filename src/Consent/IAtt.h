#pragma once

#include "Engine/Runtime/Task.h"

namespace Consent {

// The platform's tracking-authorisation prompt.
class IAtt {
public:
    virtual ~IAtt() = default;
    // True when the player authorised tracking.
    virtual Engine::Task<bool> ShowAtt() = 0;
};

} // namespace Consent

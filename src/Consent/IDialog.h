#pragma once

#include "Engine/Runtime/Task.h"

#include <string>

namespace Consent {

// The consent dialog on screen.
class IDialog {
public:
    virtual ~IDialog() = default;
    virtual void SetText(const std::string& messageText, const std::string& developerText) = 0;
    // True when the player agreed.
    virtual Engine::Task<bool> WaitConsent() = 0;
};

} // namespace Consent

#pragma once

namespace Consent {

// Whether the platform asks for tracking authorisation before any tracking: only a phone OS does.
class AttRequiredChecker {
public:
    static bool AttRequired() { return false; }
};

} // namespace Consent

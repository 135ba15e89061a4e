#pragma once

namespace Consent {

// Changes every tracking service's switches at once (the settings' toggle).
class IPrivacyTrackingConsent {
public:
    virtual ~IPrivacyTrackingConsent() = default;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
};

} // namespace Consent

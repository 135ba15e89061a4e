#pragma once

#include "Consent/IPrivacyTrackingTool.h"

namespace Consent {

// The social SDK: automatic app-event logging and limited data use follow the choice.
class FacebookPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    Engine::Task<Engine::Rx::Unit> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
};

} // namespace Consent

#pragma once

#include "Consent/IPrivacyTrackingTool.h"

#include <string>
#include <utility>

namespace Consent {

// The ad-mediation SDK: consent and do-not-sell follow the choice. Init waits for the SDK's start.
class MaxPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    explicit MaxPrivacyTrackingTool(std::string sdkKey) : _sdkKey(std::move(sdkKey)) {}
    Engine::Task<Engine::Rx::Unit> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;

private:
    std::string _sdkKey;
};

} // namespace Consent

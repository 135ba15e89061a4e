#pragma once

#include "Consent/IPrivacyTrackingTool.h"

#include <string>
#include <utility>

namespace Consent {

// The attribution SDK, connected with the app's API key (a setting, never logged).
class TenjinPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    explicit TenjinPrivacyTrackingTool(std::string apiKey) : _apiKey(std::move(apiKey)) {}
    // Ad-network attribution needs nothing on this platform.
    void RegisterAppForAdNetworkAttribution() {}
    Engine::Task<Engine::Rx::Unit> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;

private:
    std::string _apiKey;
};

} // namespace Consent

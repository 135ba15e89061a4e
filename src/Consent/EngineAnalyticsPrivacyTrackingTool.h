#pragma once

#include "Consent/IPrivacyTrackingTool.h"

namespace Consent {

// The engine's analytics: collection, device statistics and tracking limits follow the choice.
class EngineAnalyticsPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    Engine::Task<Engine::Rx::Unit> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
};

} // namespace Consent

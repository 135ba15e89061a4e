#pragma once

#include "Consent/IPrivacyTrackingTool.h"

namespace Consent {

// The game-analytics SDK: event submission follows the choice.
class GameAnalyticsPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    Engine::Task<Engine::Rx::Unit> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
};

} // namespace Consent

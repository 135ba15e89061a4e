#pragma once

#include "App/Core/Controller/IOutGameAds.h"

namespace App::Core::Controller {

// The out-game screens' ads served by the game's ad manager.
class AdManagerOutGameAds : public IOutGameAds {
public:
    bool CanShowRewarded() override;
    void AddRewardHandler(std::function<void(bool isReward)> handler) override;
    void ClearRewardHandlers() override;
    void ShowRewarded() override;
    void ShowRectangle() override;
    void HideRectangle() override;
};

} // namespace App::Core::Controller

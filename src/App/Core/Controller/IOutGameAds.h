#pragma once

#include <functional>

namespace App::Core::Controller {

// What the out-game screens need of the ad service: the rewarded ad with its one-shot reward
// handlers, and the rectangle shown beside the clear screen. The game's ad manager serves it
// (AdManagerOutGameAds); tests and tools put their own in.
class IOutGameAds {
public:
    virtual ~IOutGameAds() = default;
    virtual bool CanShowRewarded() = 0;
    // Handlers are one-shot: the service calls each once with whether the ad paid out, then drops it.
    virtual void AddRewardHandler(std::function<void(bool isReward)> handler) = 0;
    virtual void ClearRewardHandlers() = 0;
    virtual void ShowRewarded() = 0;
    virtual void ShowRectangle() = 0;
    virtual void HideRectangle() = 0;
};

} // namespace App::Core::Controller

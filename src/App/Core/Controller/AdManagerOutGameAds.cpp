/*
 * Forwards each out-game ad request to the ad manager singleton and keeps no state of its own.
 */
#include "App/Core/Controller/AdManagerOutGameAds.h"

#include "LoomLib/AdManager.h"

namespace App::Core::Controller {

bool AdManagerOutGameAds::CanShowRewarded() {
    return LoomLib::AdManager::I().CanShowRewarded();
}

void AdManagerOutGameAds::AddRewardHandler(std::function<void(bool isReward)> handler) {
    LoomLib::AdManager::I().delegateOnReward += std::move(handler);
}

void AdManagerOutGameAds::ClearRewardHandlers() {
    // Empties the shared delegate, so handlers added elsewhere, such as GameController's for a
    // skip, go too.
    LoomLib::AdManager::I().delegateOnReward.Clear();
}

void AdManagerOutGameAds::ShowRewarded() {
    LoomLib::AdManager::I().ShowRewarded();
}

void AdManagerOutGameAds::ShowRectangle() {
    LoomLib::AdManager::I().ShowRectangle();
}

void AdManagerOutGameAds::HideRectangle() {
    LoomLib::AdManager::I().HideRectangle();
}

} // namespace App::Core::Controller

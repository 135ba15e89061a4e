/*
 * Sets up the ad manager, loads the stage scene on top of the current one and then shows the one
 * item that _Show names. Start subscribes to the locator and begins the load; when a game
 * controller is located it is told to prepare the stage, and its callback sets _stageReady. Update
 * waits for that flag, tries the chosen format each frame until it is available, and then sets
 * _shown so that it happens once.
 */
#include "App/Demo/AdsDemo.h"

#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/ReviewService.h"
#include "LoomLib/AdManager.h"

INKGUARD_REGISTER_COMPONENT(App::Demo::AdsDemo);

namespace App::Demo {

using Locator = App::Core::Service::GameServiceLocator;

void AdsDemo::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Show", _Show);
    visitor.Field("_StageNo", _StageNo);
}

void AdsDemo::Start() {
    LoomLib::AdManager& ads = LoomLib::AdManager::I();
    ads.SetAdUnitIds({"demo-banner", "demo-rectangle", "demo-interstitial", "demo-rewarded"});
    ads.SetFirstStartInterstitialStageNo(2);
    ads.SetFirstIntervalInterstitialCount(2);
    ads.SetSecondStartInterstitialStageNo(999);
    ads.SetSecondIntervalInterstitialCount(2);
    ads.Setup();
    // Subscribed before the scene load is requested, so the controller's arrival cannot be missed.
    _locatedToken = Locator::OnLocatedGameController() += [this] {
        if (auto controller = Locator::GetGameController())
            controller->Prepare(_StageNo, false, [this] { _stageReady = true; });
    };
    Engine::SceneManager::LoadSceneAsync("InGame", Engine::LoadSceneMode::Additive);
}

void AdsDemo::Update() {
    if (_shown || !_stageReady) return;
    LoomLib::AdManager& ads = LoomLib::AdManager::I();
    if (_Show == "Rectangle") {
        ads.ShowRectangle();
    } else if (_Show == "Interstitial") {
        // Returning here leaves _shown false, so the test is repeated next frame until an ad is
        // available.
        if (!ads.CanShowInterstitial()) return;
        ads.delegateDidCloseInterstitial +=
            [](bool none) { Engine::Debug::Log(none ? "no interstitial" : "interstitial closed"); };
        ads.ShowInterstitial();
    } else if (_Show == "Rewarded") {
        if (!ads.CanShowRewarded()) return;
        ads.delegateOnReward +=
            [](bool earned) { Engine::Debug::Log(earned ? "reward earned" : "no reward"); };
        ads.ShowRewarded();
    } else if (_Show == "BannerPage") {
        if (!Engine::Services::AdService::IsVisible(Engine::Services::AdService::Format::Banner)) return;
        Engine::Services::AdService::PressAd(Engine::Services::AdService::Format::Banner);
    } else if (_Show == "Review") {
        Engine::Services::ReviewService::LaunchReviewFlow();
    }
    // "Banner", like an unknown value, matches no branch and comes straight here, so Update makes
    // no show call for it.
    _shown = true;
}

// The handler captures this, so it has to be removed before the component goes away.
void AdsDemo::OnDestroy() {
    Locator::OnLocatedGameController() -= _locatedToken;
}

} // namespace App::Demo

/*
 * Connects the ad service's events to the game's callbacks and to the analytics streams. Setup
 * registers listeners for each format and then creates or loads its ads. From there the
 * full-screen formats keep themselves going: a close or a failed display reports to the waiting
 * one-shot callback and loads the next ad, while a failed load schedules a retry. The caller must
 * set the callback before asking for the ad, since the answer may come within the same call.
 * OnDestroy takes the listeners off again.
 */
#include "LoomLib/AdManager.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/AdService.h"
#include "LoomLib/Extensions/BehaviourExtensions.h"
#include "LoomLib/Service/BuildStatusService.h"

#include <cmath>
#include <cstdlib>

INKGUARD_REGISTER_COMPONENT(LoomLib::AdManager);

namespace LoomLib {

namespace {

using Engine::Services::AdService;
using Format = AdService::Format;

// What counts as a development build here is whatever BuildStatusService reports as a movie build.
bool IsDevelopmentBuild() {
    return Service::BuildStatusService::IsForMovieBuild();
}

void Log(const std::string& event) {
    Engine::Debug::Log("MaxSdkCallbacks ==== " + event);
}

void LogWithCode(const std::string& event, const AdService::ErrorInfo& error) {
    Log(event + AdService::ErrorCodeName(error.code));
}

// The ad unit id fills the placement slot, which lets subscribers tell apart ads that share one
// stream.
AdAnalyticsEventArg ArgOf(const AdService::AdInfo& info) {
    return AdAnalyticsEventArg(info.networkName, info.adUnitId);
}

// Whether n is a multiple of `interval` (by its magnitude); never for 0. Wide enough that no
// pacing value can overflow.
bool IsMultiple(std::int64_t n, std::int64_t interval) {
    // The zero test must come first, because a remainder by zero is undefined.
    return interval != 0 && n % std::llabs(interval) == 0;
}

} // namespace

// Adds the handler and stores a matching removal for OnDestroy. The event is captured by
// reference, so it must still exist when that removal runs; the token is copied.
template <class D, class F> void AdManager::Listen(D& event, F handler) {
    auto token = (event += std::move(handler));
    _unlisten.push_back([&event, token] { event -= token; });
}

void AdManager::InvokeOnce(DelegateWithBool& field, bool flg) {
    // Cleared before the call, so a handler that asks for the next ad keeps its new callback.
    DelegateWithBool handlers = std::move(field);
    // The move alone does not promise an empty field, so it is cleared explicitly.
    field.Clear();
    handlers.Invoke(flg);
}

// The guard matters because a second pass would register every listener again and handle each ad
// event twice. The banner must be set up before the rectangle: SetupRectangle ends in
// HideRectangle, which calls ShowBanner and so needs the banner to exist.
void AdManager::Setup() {
    if (_mAlreadySetup) return;
    _mAlreadySetup = true;
    SetupBanner();
    SetupInterstitial();
    SetupRewarded();
    SetupRectangle();
}

void AdManager::SetupBanner() {
    const std::string& id = _adUnitIds.banner;
    if (id.empty()) return;
    auto& events = AdService::Events(Format::Banner);
    Listen(events.OnLoaded, [](const std::string&, const AdService::AdInfo&) { Log("BannerAdLoadedEvent"); });
    Listen(events.OnLoadFailed, [](const std::string&, const AdService::ErrorInfo& error) {
        LogWithCode("BannerAdLoadFailedEvent ", error);
    });
    Listen(events.OnClicked, [this](const std::string&, const AdService::AdInfo& info) {
        Log("BannerAdClickedEvent");
        _clickBannerSubject.OnNext(ArgOf(info));
    });
    Listen(events.OnCollapsed,
           [](const std::string&, const AdService::AdInfo&) { Log("BannerAdScreenDismissedEvent"); });
    Listen(events.OnExpanded,
           [](const std::string&, const AdService::AdInfo&) { Log("BannerAdScreenPresentedEvent"); });
    // Listeners are already in place here, so no event of the new banner is missed, and the colour
    // is set before the banner is first shown.
    AdService::CreateBanner(id);
    AdService::SetBannerBackgroundColor(id, _bannerBackgroundColor);
    ShowBanner();
}

void AdManager::SetupInterstitial() {
    auto& events = AdService::Events(Format::Interstitial);
    Listen(events.OnLoaded, [this](const std::string&, const AdService::AdInfo&) {
        Log("InterstitialAdReadyEvent ");
        // A successful load ends the run of failures, so the next failure waits 2 seconds again.
        _mRetryInterstitialAttempt = 0;
    });
    Listen(events.OnLoadFailed, [this](const std::string&, const AdService::ErrorInfo& error) {
        LogWithCode("InterstitialAdLoadFailedEvent ", error);
        // Counted before the delay is computed: the first failure passes 1 and waits 2 seconds,
        // the third passes 3 and waits 8.
        ++_mRetryInterstitialAttempt;
        Extensions::BehaviourExtensions::CallAfter(this, RetryDelay(_mRetryInterstitialAttempt),
                                                   [this] { LoadInterstitial(); });
    });
    Listen(events.OnDisplayed, [this](const std::string&, const AdService::AdInfo& info) {
        Log("InterstitialAdShowSucceededEvent ");
        _showInterstitialSubject.OnNext(ArgOf(info));
    });
    Listen(events.OnDisplayFailed,
           [this](const std::string&, const AdService::ErrorInfo& error, const AdService::AdInfo&) {
               LogWithCode("InterstitialAdShowFailedEvent ", error);
               // Nothing was shown, so the waiting caller gets true and can carry on; a normal
               // close passes false.
               InvokeOnce(delegateDidCloseInterstitial, true);
               LoadInterstitial();
           });
    Listen(events.OnClicked, [this](const std::string&, const AdService::AdInfo& info) {
        Log("InterstitialAdClickedEvent ");
        _clickInterstitialSubject.OnNext(ArgOf(info));
    });
    Listen(events.OnHidden, [this](const std::string&, const AdService::AdInfo&) {
        Log("InterstitialAdClosedEvent ");
        InvokeOnce(delegateDidCloseInterstitial, false);
        LoadInterstitial();
    });
    LoadInterstitial();
}

void AdManager::SetupRewarded() {
    auto& events = AdService::Events(Format::Rewarded);
    Listen(events.OnLoaded, [this](const std::string&, const AdService::AdInfo&) {
        Log("RewardedAdLoadedEvent");
        _mRetryRewardedAttempt = 0;
    });
    Listen(events.OnLoadFailed, [this](const std::string&, const AdService::ErrorInfo& error) {
        LogWithCode("RewardedVideoAdLoadFailedEvent ", error);
        ++_mRetryRewardedAttempt;
        Extensions::BehaviourExtensions::CallAfter(this, RetryDelay(_mRetryRewardedAttempt),
                                                   [this] { LoadRewarded(); });
    });
    Listen(events.OnDisplayFailed,
           [this](const std::string&, const AdService::ErrorInfo& error, const AdService::AdInfo&) {
               LogWithCode("RewardedAdShowFailedEvent ", error);
               InvokeOnce(delegateOnReward, false);
               LoadRewarded();
           });
    Listen(events.OnDisplayed,
           [](const std::string&, const AdService::AdInfo&) { Log("RewardedAdOpenedEvent"); });
    Listen(events.OnClicked,
           [](const std::string&, const AdService::AdInfo&) { Log("RewardedAdClickedEvent"); });
    Listen(events.OnHidden, [this](const std::string&, const AdService::AdInfo& info) {
        Log("RewardedAdClosedEvent");
        // The flag is copied and reset before the callback runs, so a reward counts for one ad
        // only, even if the callback asks for another.
        bool rewarded = _mIsRewarded;
        _mIsRewarded = false;
        InvokeOnce(delegateOnReward, rewarded);
        // The shown event for rewarded ads goes out at the close, after the callback, whereas an
        // interstitial reports it on display.
        _showRewardedSubject.OnNext(ArgOf(info));
        LoadRewarded();
    });
    Listen(events.OnRewardReceived, [this](const std::string&, const AdService::AdInfo& info) {
        Log("RewardedAdRewardedEvent");
        // Only notes that the reward was earned. The game's callback hears of it when the ad is
        // hidden.
        _mIsRewarded = true;
        _earnRewardedSubject.OnNext(ArgOf(info));
    });
    LoadRewarded();
}

void AdManager::SetupRectangle() {
    const std::string& id = _adUnitIds.rectangle;
    if (id.empty()) return;
    auto& events = AdService::Events(Format::Rectangle);
    Listen(events.OnLoaded,
           [](const std::string&, const AdService::AdInfo&) { Log("RectangleAdLoadedEvent"); });
    Listen(events.OnLoadFailed, [](const std::string&, const AdService::ErrorInfo& error) {
        LogWithCode("RectangleAdLoadFailedEvent ", error);
    });
    Listen(events.OnClicked, [this](const std::string&, const AdService::AdInfo& info) {
        Log("RectangleAdClickedEvent");
        // Rectangle clicks share the banner's stream; the placement, which holds the ad unit id,
        // tells them apart.
        _clickBannerSubject.OnNext(ArgOf(info));
    });
    Listen(events.OnCollapsed,
           [](const std::string&, const AdService::AdInfo&) { Log("RectangleAdScreenDismissedEvent"); });
    Listen(events.OnExpanded,
           [](const std::string&, const AdService::AdInfo&) { Log("RectangleAdScreenPresentedEvent"); });
    AdService::CreateRectangle(id);
    // Starts with the rectangle hidden, which also brings up the banner.
    HideRectangle();
}

void AdManager::ShowBanner() {
    if (_adUnitIds.banner.empty()) return;
    if (IsDevelopmentBuild()) {
        // Takes the hide path, so delegateOnHideBanner fires here and delegateOnShowBanner does
        // not.
        HideBanner();
        return;
    }
    AdService::ShowBanner(_adUnitIds.banner);
    delegateOnShowBanner.Invoke();
}

void AdManager::HideBanner() {
    if (_adUnitIds.banner.empty()) return;
    AdService::HideBanner(_adUnitIds.banner);
    delegateOnHideBanner.Invoke();
}

void AdManager::ShowRectangle() {
    if (_adUnitIds.rectangle.empty()) return;
    if (IsDevelopmentBuild()) {
        // In such a build this ends with both hidden: HideRectangle calls ShowBanner, which in
        // turn calls HideBanner.
        HideRectangle();
        return;
    }
    AdService::ShowRectangle(_adUnitIds.rectangle);
    HideBanner();
}

void AdManager::HideRectangle() {
    // Without a rectangle id the banner is left as it is.
    if (_adUnitIds.rectangle.empty()) return;
    AdService::HideRectangle(_adUnitIds.rectangle);
    ShowBanner();
}

void AdManager::LoadInterstitial() {
    if (_adUnitIds.interstitial.empty()) return;
    AdService::LoadInterstitial(_adUnitIds.interstitial);
}

bool AdManager::CanShowInterstitial() const {
    return !_adUnitIds.interstitial.empty() && AdService::IsInterstitialReady(_adUnitIds.interstitial);
}

// Pacing has two phases, each due at its start stage and then at every interval after it. With
// starts 5 and 20 and intervals 3 and 2, stages 5, 8, 11, 14 and 17 are due, then 20, 22, 24 and
// so on. An interval of 0 leaves only the start stage due. If the second start is not above the
// first, the first phase never applies.
bool AdManager::NeedShowInterstitial(int stageNo) const {
    const std::int64_t n = stageNo;
    const std::int64_t s1 = _firstStartInterstitialStageNo;
    const std::int64_t s2 = _secondStartInterstitialStageNo;
    if (n < s2) {
        if (n <= s1) return n == s1;
        return IsMultiple(n - s1, _firstIntervalInterstitialCount);
    }
    if (n == s2) return true;
    return IsMultiple(n - s2, _secondIntervalInterstitialCount);
}

void AdManager::ShowInterstitial() {
    if (!IsDevelopmentBuild() && CanShowInterstitial()) {
        AdService::ShowInterstitial(_adUnitIds.interstitial);
        return;
    }
    // With no ad to show, the callback runs inside this call, so the caller is not left waiting.
    // Otherwise it comes from the hidden or display-failed listener.
    InvokeOnce(delegateDidCloseInterstitial, true);
}

void AdManager::LoadRewarded() {
    if (_adUnitIds.rewarded.empty()) return;
    AdService::LoadRewarded(_adUnitIds.rewarded);
}

bool AdManager::CanShowRewarded() const {
    // No loaded ad is needed here, because ShowRewarded grants the reward without showing one.
    if (IsDevelopmentBuild()) return true;
    return !_adUnitIds.rewarded.empty() && AdService::IsRewardedReady(_adUnitIds.rewarded);
}

void AdManager::ShowRewarded() {
    if (IsDevelopmentBuild()) {
        InvokeOnce(delegateOnReward, true);
        return;
    }
    if (!CanShowRewarded()) {
        // The callback is dropped without being called, so it cannot fire for a later ad. Callers
        // should ask CanShowRewarded first.
        delegateOnReward.Clear();
        return;
    }
    AdService::ShowRewarded(_adUnitIds.rewarded);
}

Engine::Rx::Observable<AdAnalyticsEventArg> AdManager::ObservableOnClickBanner() const {
    return _clickBannerSubject.AsObservable();
}
Engine::Rx::Observable<AdAnalyticsEventArg> AdManager::ObservableOnShowInterstitial() const {
    return _showInterstitialSubject.AsObservable();
}
Engine::Rx::Observable<AdAnalyticsEventArg> AdManager::ObservableOnClickInterstitial() const {
    return _clickInterstitialSubject.AsObservable();
}
Engine::Rx::Observable<AdAnalyticsEventArg> AdManager::ObservableOnShowRewarded() const {
    return _showRewardedSubject.AsObservable();
}
Engine::Rx::Observable<AdAnalyticsEventArg> AdManager::ObservableOnEarnRewarded() const {
    return _earnRewardedSubject.AsObservable();
}

// Many of the handlers hold a raw pointer to this manager, so they must be removed before it is
// gone. Emptying the list makes a repeated call harmless.
void AdManager::OnDestroy() {
    for (auto& unlisten : _unlisten)
        unlisten();
    _unlisten.clear();
}

// Yields 1 * 2^attempt, so 3 gives 8 seconds; 127 is the last attempt with a finite result.
float AdManager::RetryDelay(int attempt) {
    // In float, so a long run of failures grows to infinity (never) instead of overflowing.
    return std::ldexp(1.0f, attempt);
}

} // namespace LoomLib

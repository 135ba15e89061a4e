#pragma once

#include "Engine/Core/Delegate.h"
#include "Engine/Math/Color.h"
#include "Engine/Rx/Subject.h"
#include "LoomLib/IAdAnalyticsEvent.h"
#include "LoomLib/SingletonBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LoomLib {

// The game's one door to the ad-mediation SDK: banner and rectangle at the bottom centre (never
// both), one interstitial and one rewarded ad kept loaded (a failed load retries after 2, 4, 8 s
// and so on), interstitial pacing by stage number, one-shot callbacks for the end of an
// interstitial or rewarded ad, and the ad events analytics needs. A development build shows no
// ads and grants rewards at once.
class AdManager : public SingletonBehaviour<AdManager>, public IAdAnalyticsEvent {
public:
    using Delegate = Engine::Delegate<void()>;
    using DelegateWithBool = Engine::Delegate<void(bool)>;

    // The ad unit ids of the build's settings; an empty id switches its format off.
    struct AdUnitIds {
        std::string banner;
        std::string rectangle;
        std::string interstitial;
        std::string rewarded;
    };

    // One-shot: the requested interstitial is over; true when none was shown.
    DelegateWithBool delegateDidCloseInterstitial;
    // One-shot: the requested rewarded ad is over; true when the reward was earned.
    DelegateWithBool delegateOnReward;
    Delegate delegateOnShowBanner;
    Delegate delegateOnHideBanner;

    void SetFirstStartInterstitialStageNo(int value) { _firstStartInterstitialStageNo = value; }
    void SetFirstIntervalInterstitialCount(int value) { _firstIntervalInterstitialCount = value; }
    void SetSecondStartInterstitialStageNo(int value) { _secondStartInterstitialStageNo = value; }
    void SetSecondIntervalInterstitialCount(int value) { _secondIntervalInterstitialCount = value; }
    // Read by Setup; the boot sequence hands them over from the build's settings.
    void SetAdUnitIds(AdUnitIds ids) { _adUnitIds = std::move(ids); }
    const AdUnitIds& GetAdUnitIds() const { return _adUnitIds; }
    void SetBannerBackgroundColor(Engine::Color color) { _bannerBackgroundColor = color; }

    void Setup() override;

    void ShowBanner();
    void HideBanner();
    void ShowRectangle();
    void HideRectangle();

    void LoadInterstitial();
    bool CanShowInterstitial() const;
    // Whether an interstitial is due after the stage just finished.
    bool NeedShowInterstitial(int stageNo) const;
    void ShowInterstitial();

    void LoadRewarded();
    bool CanShowRewarded() const;
    void ShowRewarded();

    Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnClickBanner() const override;
    Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnShowInterstitial() const override;
    Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnClickInterstitial() const override;
    Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnShowRewarded() const override;
    Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnEarnRewarded() const override;

    void OnDestroy() override;

    // Seconds until the next reload after `attempt` failures in a row: 2^attempt, unbounded.
    static float RetryDelay(int attempt);

private:
    void SetupBanner();
    void SetupInterstitial();
    void SetupRewarded();
    void SetupRectangle();
    template <class D, class F> void Listen(D& event, F handler);
    static void InvokeOnce(DelegateWithBool& field, bool flg);

    bool _mAlreadySetup = false;
    int _mRetryInterstitialAttempt = 0;
    int _mRetryRewardedAttempt = 0;
    int _firstStartInterstitialStageNo = 0;
    int _firstIntervalInterstitialCount = 0;
    int _secondStartInterstitialStageNo = 0;
    int _secondIntervalInterstitialCount = 0;
    bool _mIsRewarded = false;
    Engine::Rx::Subject<AdAnalyticsEventArg> _clickBannerSubject;
    Engine::Rx::Subject<AdAnalyticsEventArg> _showInterstitialSubject;
    Engine::Rx::Subject<AdAnalyticsEventArg> _clickInterstitialSubject;
    Engine::Rx::Subject<AdAnalyticsEventArg> _showRewardedSubject;
    Engine::Rx::Subject<AdAnalyticsEventArg> _earnRewardedSubject;

    AdUnitIds _adUnitIds;
    Engine::Color _bannerBackgroundColor = Engine::Color::White();
    // SDK listeners to remove when this manager goes.
    std::vector<std::function<void()>> _unlisten;
};

} // namespace LoomLib

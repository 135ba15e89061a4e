/*
 * Offers ad activity as one observable per kind of event, each carrying an AdAnalyticsEventArg;
 * banners have a click stream but no show stream.
 */
#pragma once

#include "Engine/Rx/Observable.h"
#include "LoomLib/AdAnalyticsEventArg.h"

namespace LoomLib {

// The ad activity analytics reports.
class IAdAnalyticsEvent {
public:
    // Virtual so that deleting through this interface runs the implementation's own destructor.
    virtual ~IAdAnalyticsEvent() = default;
    virtual Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnClickBanner() const = 0;
    virtual Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnShowInterstitial() const = 0;
    virtual Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnClickInterstitial() const = 0;
    virtual Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnShowRewarded() const = 0;
    virtual Engine::Rx::Observable<AdAnalyticsEventArg> ObservableOnEarnRewarded() const = 0;
};

} // namespace LoomLib

/*
 * Passes game progress and ad events on to the analytics helpers. User properties go to Firebase
 * and everything else to GameAnalytics. Setup starts both helpers once, SetAdImpressionEvent ties
 * the ad streams to their reports, and OnDestroy ends those subscriptions.
 */
#include "LoomLib/AnalyticsManager.h"

#include "LoomLib/Helper/FirebaseAnalyticsHelper.h"
#include "LoomLib/Helper/GameAnalyticsHelper.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::AnalyticsManager);

namespace LoomLib {

using Helper::FirebaseAnalyticsHelper;
using Helper::GameAnalyticsHelper;

// The flag is set before the helpers start, so later calls return without initialising them again.
void AnalyticsManager::Setup() {
    if (_alreadySetup) return;
    _alreadySetup = true;
    GameAnalyticsHelper::Initialize();
    FirebaseAnalyticsHelper::Initialize();
}

// Call this once per source. Each call adds five subscriptions, so repeating it with the same
// source would report every ad event twice.
void AnalyticsManager::SetAdImpressionEvent(const IAdAnalyticsEvent& source) {
    using Arg = AdAnalyticsEventArg;
    // The subscription is kept in _subscriptions so that OnDestroy can end it; the source itself
    // is not stored.
    _subscriptions.Add(source.ObservableOnClickBanner().Subscribe(
        [](const Arg& e) { GameAnalyticsHelper::SendClickBanner(e.NetworkName(), e.Placement()); }));
    _subscriptions.Add(source.ObservableOnShowInterstitial().Subscribe(
        [](const Arg& e) { GameAnalyticsHelper::SendShowInterstitial(e.NetworkName(), e.Placement()); }));
    _subscriptions.Add(source.ObservableOnClickInterstitial().Subscribe(
        [](const Arg& e) { GameAnalyticsHelper::SendClickInterstitial(e.NetworkName(), e.Placement()); }));
    _subscriptions.Add(source.ObservableOnShowRewarded().Subscribe(
        [](const Arg& e) { GameAnalyticsHelper::SendShowRewarded(e.NetworkName(), e.Placement()); }));
    _subscriptions.Add(source.ObservableOnEarnRewarded().Subscribe(
        [](const Arg& e) { GameAnalyticsHelper::SendEarnRewarded(e.NetworkName(), e.Placement()); }));
}

void AnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
    FirebaseAnalyticsHelper::SetUserProperty(name, value);
}
void AnalyticsManager::AddCustomDimension(std::string_view key, kCustomDimensionType dimensionType) {
    // The helper receives the dimension type as a bare number, so renumbering the enum changes
    // what is sent to it.
    GameAnalyticsHelper::AddCustomDimension(key, static_cast<int>(dimensionType));
}
void AnalyticsManager::GameStart(int stageNo) {
    GameAnalyticsHelper::GameStart(stageNo);
}
void AnalyticsManager::LevelStart(int stageNo) {
    GameAnalyticsHelper::LevelStart(stageNo);
}
void AnalyticsManager::ClearGame(int stageNo) {
    GameAnalyticsHelper::ClearGame(stageNo);
}
void AnalyticsManager::FailGame(int stageNo) {
    GameAnalyticsHelper::FailGame(stageNo);
}
void AnalyticsManager::SendWatchInterstitial() {
    GameAnalyticsHelper::SendWatchInterstitial();
}
void AnalyticsManager::SendWatchReward(std::string_view place) {
    GameAnalyticsHelper::SendWatchReward(place);
}
void AnalyticsManager::SendTestName(std::string_view testName) {
    GameAnalyticsHelper::SendTestName(testName);
}
void AnalyticsManager::SendDlVersion(std::string_view version) {
    GameAnalyticsHelper::SendDlVersion(version);
}
void AnalyticsManager::SendRecodeOn(int count) {
    GameAnalyticsHelper::SendRecodeOn(count);
}
void AnalyticsManager::SendShareVideo(int count) {
    GameAnalyticsHelper::SendShareVideo(count);
}
void AnalyticsManager::SendBuySkin() {
    GameAnalyticsHelper::SendBuySkin();
}

void AnalyticsManager::OnDestroy() {
    // From here on ad events no longer reach the helper through this manager.
    _subscriptions.Dispose();
}

} // namespace LoomLib

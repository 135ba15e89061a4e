#pragma once

#include "Engine/Rx/CompositeDisposable.h"
#include "LoomLib/IAdAnalyticsEvent.h"
#include "LoomLib/SingletonBehaviour.h"

#include <string>
#include <string_view>

namespace LoomLib {

// The game's one entry point for analytics: each call goes to the helper of the service that
// handles it.
class AnalyticsManager : public SingletonBehaviour<AnalyticsManager> {
public:
    enum class kCustomDimensionType { ABTestName = 0, UserInfo = 1, Other = 2 };

    // Once per process; later calls do nothing.
    void Setup() override;
    // Reports the source's ad clicks, shows and rewards for as long as this manager lives.
    void SetAdImpressionEvent(const IAdAnalyticsEvent& adAnalyticsEvent);
    void SetUserProperty(std::string_view name, std::string_view value);
    void AddCustomDimension(std::string_view key, kCustomDimensionType dimensionType);
    void GameStart(int stageNo);
    void LevelStart(int stageNo);
    void ClearGame(int stageNo);
    void FailGame(int stageNo);
    void SendWatchInterstitial();
    void SendWatchReward(std::string_view place);
    void SendTestName(std::string_view testName);
    void SendDlVersion(std::string_view version);
    void SendRecodeOn(int count);
    void SendShareVideo(int count);
    void SendBuySkin();

    static std::string GetRecordOnIncrementKey() { return "c_recode_on"; }
    static std::string GetShareVideoIncrementKey() { return "c_share_video"; }

    void OnDestroy() override;

private:
    bool _alreadySetup = false;
    Engine::Rx::CompositeDisposable _subscriptions;
};

} // namespace LoomLib

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LoomLib::Helper {

// The game's calls into the game-analytics SDK: design event ids, progression names, ad events
// and custom dimensions.
class GameAnalyticsHelper {
public:
    enum class kProgressionStatus { Start, Complete, Fail };
    enum class kCustomDimensionSlot { Dimension01 = 1, Dimension02 = 2, Dimension03 = 3 };

    // Starts recording ad revenue from the mediation SDK's impressions.
    static void Initialize();
    // dimensionType: 0 the A/B test name (dimension 1), 1 user info (dimension 2), anything else
    // dimension 3.
    static void AddCustomDimension(std::string_view key, int dimensionType);
    static void GameStart(int stageNo);
    static void LevelStart(int stageNo);
    static void ClearGame(int stageNo);
    static void FailGame(int stageNo);
    static void SendClickBanner(std::string_view networkName, std::string_view placement);
    static void SendShowInterstitial(std::string_view networkName, std::string_view placement);
    static void SendClickInterstitial(std::string_view networkName, std::string_view placement);
    static void SendShowRewarded(std::string_view networkName, std::string_view placement);
    static void SendEarnRewarded(std::string_view networkName, std::string_view placement);
    static void SendWatchInterstitial();
    static void SendWatchReward(std::string_view place);
    static void SendTestName(std::string_view testName);
    static void SendDlVersion(std::string_view version);
    static void SendRecodeOn(int count);
    static void SendShareVideo(int count);
    static void SendBuySkin();
    static void SendProgressionEvent(kProgressionStatus status, int stageNo);
    // The parts joined with ":" (no colon before the first part, or after an empty beginning).
    static void SendDesignEvent(const std::vector<std::string>& values);
    static void SendDesignEvent(const std::vector<std::string>& events, float eventValue);
    static std::string DesignEventId(const std::vector<std::string>& values);

    // "stage_no_{0}" with the stage number.
    static std::string StageNoPart(int stageNo);
};

} // namespace LoomLib::Helper

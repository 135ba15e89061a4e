/*
 * Turns game moments into calls on GameAnalyticsService and keeps no state of its own. Level
 * moments can take two routes: SendProgressionEvent maps the helper's status with ToService and
 * names the level "stage_N", while SendDesignEvent joins text parts into one id through
 * DesignEventId. The ad methods use neither and call NewAdEvent directly with a fixed action and
 * ad type. The ids are built from literals here, so changing a literal changes the id an event is
 * reported under.
 */
#include "LoomLib/Helper/GameAnalyticsHelper.h"

#include "Engine/Services/GameAnalyticsService.h"

namespace LoomLib::Helper {

namespace {

using Engine::Services::GameAnalyticsService;
using AdAction = GameAnalyticsService::AdAction;
using AdType = GameAnalyticsService::AdType;

// Lets callers use the helper's own status type without knowing the service's. The return after
// the switch covers a value cast from outside the enumerators, which is reported as Start.
GameAnalyticsService::ProgressionStatus ToService(GameAnalyticsHelper::kProgressionStatus status) {
    switch (status) {
    case GameAnalyticsHelper::kProgressionStatus::Start:
        return GameAnalyticsService::ProgressionStatus::Start;
    case GameAnalyticsHelper::kProgressionStatus::Complete:
        return GameAnalyticsService::ProgressionStatus::Complete;
    case GameAnalyticsHelper::kProgressionStatus::Fail:
        return GameAnalyticsService::ProgressionStatus::Fail;
    }
    return GameAnalyticsService::ProgressionStatus::Start;
}

} // namespace

void GameAnalyticsHelper::Initialize() {
    GameAnalyticsService::StartAdRevenueRecording();
}

void GameAnalyticsHelper::AddCustomDimension(std::string_view key, int dimensionType) {
    // Slots count from 1. Negative types fall into the last case too, so 2, 7 and -1 all share
    // slot 3.
    int slot = dimensionType == 1 ? 2 : dimensionType == 0 ? 1 : 3;
    GameAnalyticsService::SetCustomDimension(slot, key);
}

std::string GameAnalyticsHelper::StageNoPart(int stageNo) {
    return "stage_no_" + std::to_string(stageNo);
}

// Sends a design event alone, "game_start:stage_no_5" for stage 5; the Start progression is left
// to LevelStart.
void GameAnalyticsHelper::GameStart(int stageNo) {
    SendDesignEvent({"game_start", StageNoPart(stageNo)});
}

void GameAnalyticsHelper::LevelStart(int stageNo) {
    SendProgressionEvent(kProgressionStatus::Start, stageNo);
    SendDesignEvent({"level_start", StageNoPart(stageNo)});
}

void GameAnalyticsHelper::ClearGame(int stageNo) {
    SendProgressionEvent(kProgressionStatus::Complete, stageNo);
    SendDesignEvent({"level_complete", StageNoPart(stageNo)});
}

// Unlike LevelStart and ClearGame, a failure adds no design event to its progression.
void GameAnalyticsHelper::FailGame(int stageNo) {
    SendProgressionEvent(kProgressionStatus::Fail, stageNo);
}

void GameAnalyticsHelper::SendClickBanner(std::string_view networkName, std::string_view placement) {
    GameAnalyticsService::NewAdEvent(AdAction::Clicked, AdType::Banner, networkName, placement);
}
void GameAnalyticsHelper::SendShowInterstitial(std::string_view networkName, std::string_view placement) {
    GameAnalyticsService::NewAdEvent(AdAction::Show, AdType::Interstitial, networkName, placement);
}
void GameAnalyticsHelper::SendClickInterstitial(std::string_view networkName, std::string_view placement) {
    GameAnalyticsService::NewAdEvent(AdAction::Clicked, AdType::Interstitial, networkName, placement);
}
void GameAnalyticsHelper::SendShowRewarded(std::string_view networkName, std::string_view placement) {
    GameAnalyticsService::NewAdEvent(AdAction::Show, AdType::RewardedVideo, networkName, placement);
}
void GameAnalyticsHelper::SendEarnRewarded(std::string_view networkName, std::string_view placement) {
    GameAnalyticsService::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, networkName, placement);
}

void GameAnalyticsHelper::SendWatchInterstitial() {
    SendDesignEvent({"watch_interstitial"});
}
void GameAnalyticsHelper::SendWatchReward(std::string_view place) {
    SendDesignEvent({"watch_reward", std::string(place)});
}
void GameAnalyticsHelper::SendTestName(std::string_view testName) {
    SendDesignEvent({"test_name", std::string(testName)});
}
void GameAnalyticsHelper::SendDlVersion(std::string_view version) {
    SendDesignEvent({"dl_version", std::string(version)});
}
// The count becomes part of the id, not a value beside it: 3 gives "record_on:count_3", so every
// different count is an event id of its own.
void GameAnalyticsHelper::SendRecodeOn(int count) {
    SendDesignEvent({"record_on", "count_" + std::to_string(count)});
}
void GameAnalyticsHelper::SendShareVideo(int count) {
    SendDesignEvent({"share_video", "count_" + std::to_string(count)});
}
void GameAnalyticsHelper::SendBuySkin() {
    SendDesignEvent({"buy_skin"});
}

void GameAnalyticsHelper::SendProgressionEvent(kProgressionStatus status, int stageNo) {
    // Progression names read "stage_5" where design ids read "stage_no_5", so the two do not match
    // as text.
    GameAnalyticsService::NewProgressionEvent(ToService(status), "stage_" + std::to_string(stageNo));
}

std::string GameAnalyticsHelper::DesignEventId(const std::vector<std::string>& values) {
    std::string id;
    for (const auto& part : values) {
        // The colon depends on the text gathered so far, not on the part's position: {"", "a"}
        // gives "a", but {"a", "", "b"} gives "a::b". An empty list gives an empty id.
        if (!id.empty()) id += ':';
        id += part;
    }
    return id;
}

void GameAnalyticsHelper::SendDesignEvent(const std::vector<std::string>& values) {
    GameAnalyticsService::NewDesignEvent(DesignEventId(values));
}

void GameAnalyticsHelper::SendDesignEvent(const std::vector<std::string>& events, float eventValue) {
    GameAnalyticsService::NewDesignEvent(DesignEventId(events), eventValue);
}

} // namespace LoomLib::Helper

/*
 * Turns typed game events into named fields and writes them to the analytics log. The public event
 * methods and the ad revenue listener all end in Send, which drops and counts events while
 * submission is off and otherwise adds the custom dimensions. Switches, dimensions and the count
 * sit in one shared state. Being initialized is recorded but is not a condition for sending.
 */
#include "Engine/Services/GameAnalyticsService.h"

#include "Engine/Services/AdService.h"
#include "Engine/Services/AnalyticsLog.h"

#include <array>
#include <string>

namespace Engine::Services {

namespace {

constexpr const char* kService = "game_analytics";

struct State {
    bool initialized = false;
    bool submission = true;
    bool recordingRevenue = false;
    int dropped = 0;
    // Slot n is kept at index n - 1; an empty text means the slot is not set.
    std::array<std::string, 3> dimensions;
};

State& S() {
    static State state;
    return state;
}

const char* Name(GameAnalyticsService::ProgressionStatus status) {
    switch (status) {
    case GameAnalyticsService::ProgressionStatus::Start:
        return "Start";
    case GameAnalyticsService::ProgressionStatus::Complete:
        return "Complete";
    case GameAnalyticsService::ProgressionStatus::Fail:
        return "Fail";
    }
    // Reached only by a value outside the enum, such as a cast from a bad number.
    return "?";
}
const char* Name(GameAnalyticsService::AdAction action) {
    switch (action) {
    case GameAnalyticsService::AdAction::Clicked:
        return "Clicked";
    case GameAnalyticsService::AdAction::Show:
        return "Show";
    case GameAnalyticsService::AdAction::RewardReceived:
        return "RewardReceived";
    }
    return "?";
}
const char* Name(GameAnalyticsService::AdType type) {
    switch (type) {
    case GameAnalyticsService::AdType::Banner:
        return "Banner";
    case GameAnalyticsService::AdType::Interstitial:
        return "Interstitial";
    case GameAnalyticsService::AdType::RewardedVideo:
        return "RewardedVideo";
    }
    return "?";
}
// Maps the ad service's own formats to log names. Rewarded gives the same "RewardedVideo" as the
// AdType overload, so both kinds of ad event agree; Rectangle becomes "MRec", which AdType has no
// counterpart for.
const char* Name(AdService::Format format) {
    switch (format) {
    case AdService::Format::Banner:
        return "Banner";
    case AdService::Format::Rectangle:
        return "MRec";
    case AdService::Format::Interstitial:
        return "Interstitial";
    case AdService::Format::Rewarded:
        return "RewardedVideo";
    }
    return "?";
}

void Send(std::string_view event, std::vector<AnalyticsField> fields) {
    State& s = S();
    // Checked before any field is added, so a dropped event costs one increment and leaves no
    // trace in the log.
    if (!s.submission) {
        ++s.dropped;
        return;
    }
    for (std::size_t i = 0; i < s.dimensions.size(); ++i) {
        if (s.dimensions[i].empty()) continue;
        // Index 0 becomes "custom_01" and index 2 "custom_03". The fixed "0" in the prefix suits
        // one-digit slots only.
        fields.push_back({"custom_0" + std::to_string(i + 1), s.dimensions[i]});
    }
    AnalyticsLog::Record(kService, event, std::move(fields));
}

} // namespace

void GameAnalyticsService::Initialize() {
    if (S().initialized) return;
    // Set even when Send drops the event, so switching submission on later does not make a second
    // call log "initialize".
    S().initialized = true;
    Send("initialize", {});
}
bool GameAnalyticsService::IsInitialized() {
    return S().initialized;
}
void GameAnalyticsService::SetEnabledEventSubmission(bool enabled) {
    S().submission = enabled;
}
bool GameAnalyticsService::IsEventSubmissionEnabled() {
    return S().submission;
}

void GameAnalyticsService::NewDesignEvent(std::string_view eventId) {
    Send("design", {{"event_id", std::string(eventId)}});
}
void GameAnalyticsService::NewDesignEvent(std::string_view eventId, float value) {
    // The float is widened to double, which keeps its rounding: 0.1f is passed on as about
    // 0.100000001, not 0.1.
    Send("design", {{"event_id", std::string(eventId)}, {"value", static_cast<double>(value)}});
}
void GameAnalyticsService::NewProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    Send("progression",
         {{"status", std::string(Name(status))}, {"progression01", std::string(progression01)}});
}
void GameAnalyticsService::NewAdEvent(AdAction action, AdType type, std::string_view networkName,
                                      std::string_view placement) {
    Send("ad", {{"action", std::string(Name(action))},
                {"ad_type", std::string(Name(type))},
                {"network", std::string(networkName)},
                {"placement", std::string(placement)}});
}

void GameAnalyticsService::SetCustomDimension(int slot, std::string_view value) {
    // An unknown slot changes nothing, sends nothing and is not counted as dropped.
    if (slot < 1 || slot > 3) return;
    // Stored before Send, so the event already carries the new value: slot 2 with "vip" logs slot
    // 2, value "vip" and custom_02 "vip". The value is kept even while submission is off, and an
    // empty one clears the slot.
    S().dimensions[static_cast<std::size_t>(slot - 1)] = std::string(value);
    Send("custom_dimension", {{"slot", static_cast<std::int64_t>(slot)}, {"value", std::string(value)}});
}
std::string GameAnalyticsService::CustomDimension(int slot) {
    if (slot < 1 || slot > 3) return {};
    return S().dimensions[static_cast<std::size_t>(slot - 1)];
}

void GameAnalyticsService::StartAdRevenueRecording() {
    // Kept apart from the state that Reset replaces. Were it cleared too, the next start would add
    // a second listener and log every impression twice.
    static bool subscribed = false;
    S().recordingRevenue = true;
    // The listener outlives Reset; it asks the current state each time.
    if (subscribed) return;
    subscribed = true;
    AdService::OnAdRevenuePaid() += [](const AdService::AdInfo& info) {
        // While recording is off, impressions are ignored before Send and so do not raise the
        // dropped count.
        if (!S().recordingRevenue) return;
        Send("ad_impression", {{"ad_format", std::string(Name(info.format))},
                               {"network", info.networkName},
                               {"ad_unit_id", info.adUnitId},
                               {"revenue", info.revenue},
                               {"personalised", info.personalised}});
    };
}
bool GameAnalyticsService::IsRecordingAdRevenue() {
    return S().recordingRevenue;
}

int GameAnalyticsService::DroppedCount() {
    return S().dropped;
}
void GameAnalyticsService::Reset() {
    // Also clears the dimensions and turns revenue recording off; the subscribed listener then
    // stays idle until recording is started again.
    S() = State{};
}

} // namespace Engine::Services

#pragma once

#include <string>
#include <string_view>

namespace Engine::Services {

// The game-analytics SDK of the desktop. Every event it accepts becomes a line of service
// "game_analytics" in the analytics log. With event submission switched off (the player declined
// tracking) events are dropped and only counted. Submission is on until the consent flow says
// otherwise. Main thread only.
class GameAnalyticsService {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    enum class AdAction { Clicked, Show, RewardReceived };
    enum class AdType { Banner, Interstitial, RewardedVideo };

    static void Initialize();
    static bool IsInitialized();
    static void SetEnabledEventSubmission(bool enabled);
    static bool IsEventSubmissionEnabled();

    static void NewDesignEvent(std::string_view eventId);
    static void NewDesignEvent(std::string_view eventId, float value);
    static void NewProgressionEvent(ProgressionStatus status, std::string_view progression01);
    static void NewAdEvent(AdAction action, AdType type, std::string_view networkName,
                           std::string_view placement);
    // Slots 1 to 3; later events carry the value in the log as "custom_01" and so on.
    static void SetCustomDimension(int slot, std::string_view value);
    static std::string CustomDimension(int slot);
    // Records every ad impression the ad service reports as an "ad_impression" event. Once.
    static void StartAdRevenueRecording();
    static bool IsRecordingAdRevenue();

    static int DroppedCount();
    // Tests only.
    static void Reset();
};

} // namespace Engine::Services

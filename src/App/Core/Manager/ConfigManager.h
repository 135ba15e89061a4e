#pragma once

#include "LoomLib/Singleton.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace App::Core::Manager {

// The tuning values of the downloaded config sheet, a flat JSON object. Every getter has a
// built-in default, so a missing, broken or partial sheet changes nothing but the values it holds.
class ConfigManager : public LoomLib::Singleton<ConfigManager> {
public:
    struct Key {
        static constexpr const char* SheetName = "sheet_name";
        static constexpr const char* FirstInterstitialStartStageNo = "f_inste_st";
        static constexpr const char* FirstInterstitialIntervalCount = "f_inste_iv";
        static constexpr const char* SecondInterstitialStartStageNo = "s_inste_st";
        static constexpr const char* SecondInterstitialIntervalCount = "s_inste_iv";
        static constexpr const char* FirstReviewStage = "f_review_st";
        static constexpr const char* ReviewFrequency = "review_iv";
        static constexpr const char* ShowSkipCount = "show_skip_c";
        static constexpr const char* AutoRewind = "auto_rewind";
        static constexpr const char* WallFall = "wall_fall";
        static constexpr const char* ImmediateClear = "immediate_clear";
        static constexpr const char* MissInterstitialIntervalSeconds = "m_inste_iv_s";
        static constexpr const char* IsImmortal = "is_immortal";
        static constexpr const char* TestName = "test_name";
        static constexpr const char* DaysRequiredToDisplayRoulette = "days_required_to_display_roulette";
    };
    struct DefaultValue {
        static constexpr const char* SheetName = "a";
        static constexpr int FirstInterstitialStartStageNo = 2;
        static constexpr int FirstInterstitialIntervalCount = 2;
        static constexpr int SecondInterstitialStartStageNo = 999;
        static constexpr int SecondInterstitialIntervalCount = 2;
        static constexpr int FirstReviewStage = 30;
        static constexpr int ReviewFrequency = 50;
        static constexpr int ShowSkipCount = 3;
        static constexpr int AutoRewind = 1;
        static constexpr int WallFall = 1;
        static constexpr int ImmediateClear = 1;
        static constexpr int MissInterstitialIntervalSeconds = 999;
        static constexpr int IsImmortal = 0;
        static constexpr const char* TestName = "none";
        static constexpr int DaysRequiredToDisplayRoulette = 1;
    };

    // Replaces the sheet. Text that is not a JSON object empties it, so every getter gives its default.
    void SetJson(std::string_view json);

    // The value's text form when the key holds a text, a number or a boolean, else `def`.
    std::string GetString(const std::string& key, const std::string& def) const;
    int GetInt(const std::string& key, int def) const;
    bool GetBool(const std::string& key, bool def) const;

    // "dev" in a development build, else the sheet's stage list name.
    std::string GetSheetName() const;
    int GetFirstInterstitialStartStageNo() const;
    int GetFirstInterstitialIntervalCount() const;
    int GetSecondInterstitialStartStageNo() const;
    int GetSecondInterstitialIntervalCount() const;
    int GetFirstReviewStage() const;
    int GetReviewFrequency() const;
    int GetShowSkipCount() const;
    bool GetAutoRewind() const;
    bool GetWallFall() const;
    bool GetImmediateClear() const;
    int GetMissInterstitialIntervalSeconds() const;
    bool GetIsImmortal() const;
    std::string GetTestName() const;
    int GetDaysRequiredToDisplayRoulette() const;

private:
    friend class LoomLib::Singleton<ConfigManager>;
    ConfigManager() = default;

    std::optional<std::string> TextOf(const std::string& key) const;
    bool Flag(const char* key, int def) const { return GetInt(key, def) == 1; }

    // Each member of the sheet by its text form; members without one (null, arrays, objects)
    // are left out, so they read as absent.
    std::map<std::string, std::string, std::less<>> _configData;
};

} // namespace App::Core::Manager

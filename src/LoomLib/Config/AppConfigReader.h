#pragma once

#include "LoomLib/Config/AppConfig.h"
#include "LoomLib/Singleton.h"

#include <optional>
#include <string>
#include <string_view>

namespace LoomLib::Config {

// The shipped settings, read once from the resource "AppConfig". The attribution and ad-mediation
// keys may instead come from the environment (AttributionKeyVariable, SdkKeyVariable), which wins
// over the file.
class AppConfigReader : public Singleton<AppConfigReader> {
public:
    static constexpr const char* AttributionKeyVariable = "INKGUARD_ATTRIBUTION_KEY";
    static constexpr const char* SdkKeyVariable = "INKGUARD_MAX_SDK_KEY";

    // Loaded on first use and kept. A missing or broken file gives a log line and unset values.
    const AppConfig& Config();

    // The Android ids are the ones the desktop build plays with.
    const std::string& MaxBannerAdUnitId() { return Config().MaxBannerAdUnitId_Android; }
    const std::string& MaxInterstitialAdUnitId() { return Config().MaxInterstitialAdUnitId_Android; }
    const std::string& MaxRewardedAdUnitId() { return Config().MaxRewardedAdUnitId_Android; }
    const std::string& MaxRectangleAdUnitId() { return Config().MaxRectangleAdUnitId_Android; }

    // The data server: the --base-url of the program when given, else the file's, always ending
    // with "/".
    std::string DataServerBaseUrl();
    void SetDataServerBaseUrlOverride(std::string url);

    // Reads the settings form; `source` names the text in log lines. Unknown members are logged
    // and ignored; a member of the wrong kind keeps its unset value.
    static AppConfig Parse(std::string_view json, std::string_view source);
    static bool IsValidApiKey(std::string_view key);
    static bool IsValidSdkKey(std::string_view key);

private:
    friend class Singleton<AppConfigReader>;
    AppConfigReader() = default;

    std::optional<AppConfig> _config;
    std::string _baseUrlOverride;
};

} // namespace LoomLib::Config

/*
 * Loads the build's settings once and hands out the same copy afterwards. Config reads the JSON
 * resource through Parse, lets environment variables replace the two keys, and then clears a key
 * of the wrong form. Bad input never stops the load: it is logged, and the setting concerned keeps
 * its default. DataServerBaseUrl adds an override that can be set at run time on top of the loaded
 * value.
 */
#include "LoomLib/Config/AppConfigReader.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace LoomLib::Config {

namespace {
using nlohmann::json;

constexpr const char* kResource = "AppConfig";

std::string WithSlash(std::string url) {
    // An empty address stays empty, so an unset server does not turn into "/".
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

bool ReadColor(const json& value, Engine::Color& out) {
    if (value.is_string()) {
        auto parsed = Engine::Color::ParseHtml(value.get<std::string>());
        if (parsed) out = *parsed;
        return parsed.has_value();
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so a colour of three numbers is opaque: [1, 0.5, 0] becomes (1, 0.5,
        // 0, 1).
        float parts[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return false;
            parts[i] = value[i].get<float>();
            if (parts[i] < 0.0f || parts[i] > 1.0f) return false;
        }
        // Written only after all parts have passed, so a bad array leaves the caller's default
        // colour untouched.
        out = Engine::Color(parts[0], parts[1], parts[2], parts[3]);
        return true;
    }
    return false;
}
} // namespace

AppConfig AppConfigReader::Parse(std::string_view text, std::string_view source) {
    const std::string name(source);
    AppConfig config;
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which the next check catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Engine::Debug::LogError(name + ": not a settings object; every setting stays unset");
        return config;
    }
    // Maps each text setting to its member of the local config. A new text setting needs a row
    // here, or its key is reported as unknown and ignored.
    std::pair<const char*, std::string*> texts[] = {
        {"LaunchSceneName", &config.LaunchSceneName},
        {"MaxBannerAdUnitId_iOS", &config.MaxBannerAdUnitId_iOS},
        {"MaxBannerAdUnitId_Android", &config.MaxBannerAdUnitId_Android},
        {"MaxInterstitialAdUnitId_iOS", &config.MaxInterstitialAdUnitId_iOS},
        {"MaxInterstitialAdUnitId_Android", &config.MaxInterstitialAdUnitId_Android},
        {"MaxRewardedAdUnitId_iOS", &config.MaxRewardedAdUnitId_iOS},
        {"MaxRewardedAdUnitId_Android", &config.MaxRewardedAdUnitId_Android},
        {"MaxRectangleAdUnitId_iOS", &config.MaxRectangleAdUnitId_iOS},
        {"MaxRectangleAdUnitId_Android", &config.MaxRectangleAdUnitId_Android},
        {"TenjinApiKey", &config.TenjinApiKey},
        {"MaxSdkKey", &config.MaxSdkKey},
        {"DataServerBaseUrl", &config.DataServerBaseUrl},
    };
    // Goes through the keys in the file rather than the known settings, so misspelt names get
    // reported. A setting absent from the file keeps its default without a message.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key == "MaxBannerBackgroundColor") {
            if (!ReadColor(*it, config.MaxBannerBackgroundColor))
                Engine::Debug::LogError(name + ": /" + key +
                                        ": expected \"#RRGGBB[AA]\" or [r, g, b, a] in 0..1");
            continue;
        }
        bool known = false;
        for (auto& [member, field] : texts) {
            if (key != member) continue;
            known = true;
            if (it->is_string())
                *field = it->get<std::string>();
            else
                Engine::Debug::LogError(name + ": /" + key + ": expected a text");
        }
        // Only a warning, since the remaining settings still load.
        if (!known) Engine::Debug::LogWarning(name + ": /" + key + ": unknown setting; ignored");
    }
    return config;
}

bool AppConfigReader::IsValidApiKey(std::string_view key) {
    // The length is checked first; an empty key fails too, which is why Config tests for empty
    // before calling this and stays quiet about an unset key.
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool AppConfigReader::IsValidSdkKey(std::string_view key) {
    if (key.size() != 86) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

const AppConfig& AppConfigReader::Config() {
    // Later calls return here, so a change to the resource or the environment after the first call
    // has no effect.
    if (_config) return *_config;
    auto text = Engine::Resources::LoadText(kResource);
    if (text) {
        _config = Parse(*text, kResource);
    } else {
        Engine::Debug::LogError(std::string("AppConfigReader: no settings resource \"") + kResource +
                                "\"; every setting stays unset");
        // Defaults are cached too, so a missing resource is logged once and not looked up again.
        // The environment can still supply the keys below.
        _config = AppConfig{};
    }
    // Comes after parsing so that the environment wins over the file, and before the check so that
    // a key from either source is tested. A variable that is set but empty leaves the file's key
    // in place.
    if (const char* fromEnvironment = std::getenv(AttributionKeyVariable);
        fromEnvironment && *fromEnvironment)
        _config->TenjinApiKey = fromEnvironment;
    // The key itself never reaches the log.
    if (!_config->TenjinApiKey.empty() && !IsValidApiKey(_config->TenjinApiKey)) {
        Engine::Debug::LogError(
            "AppConfigReader: the attribution key is not a 32-character token of upper-case "
            "letters and digits; attribution stays off");
        // Empty is the value that means off, so code reading the setting has just one case to
        // handle.
        _config->TenjinApiKey.clear();
    }
    // Same order as for the attribution key: replace, then check, then clear.
    if (const char* fromEnvironment = std::getenv(SdkKeyVariable); fromEnvironment && *fromEnvironment)
        _config->MaxSdkKey = fromEnvironment;
    if (!_config->MaxSdkKey.empty() && !IsValidSdkKey(_config->MaxSdkKey)) {
        Engine::Debug::LogError(
            "AppConfigReader: the ad-mediation SDK key is not an 86-character token of letters, digits "
            "and hyphens; the ad SDK starts without one");
        _config->MaxSdkKey.clear();
    }
    return *_config;
}

std::string AppConfigReader::DataServerBaseUrl() {
    // The override is looked at on each call, so setting it works even after the settings are
    // cached. While it is set, this call does not load the settings at all.
    return WithSlash(_baseUrlOverride.empty() ? Config().DataServerBaseUrl : _baseUrlOverride);
}

void AppConfigReader::SetDataServerBaseUrlOverride(std::string url) {
    // An empty text removes the override and brings the loaded address back.
    _baseUrlOverride = std::move(url);
}

} // namespace LoomLib::Config

/*
 * Turns the config sheet into a map of texts and answers typed questions from it. SetJson converts
 * each top-level member with TextForm, and the getters look the text up and parse it to the wanted
 * type on every call. The caller's default is used both for an absent key and for a text that does
 * not parse. The named getters pair a key with its default, so a new setting needs an entry in
 * both structs.
 */
#include "App/Core/Manager/ConfigManager.h"

#include "LoomLib/Helper/ParseHelper.h"
#include "LoomLib/Service/BuildStatusService.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace App::Core::Manager {

namespace {
using nlohmann::json;

// The shortest decimal text that reads back as the same number: 3.0 gives 3, 2.5 gives 2.5.
std::string DecimalText(double value) {
    // The shortest form of a double takes at most 24 characters, so 64 leaves ample room.
    char buffer[64];
    // Picks plain or exponent form by length, so 2.5 gives 2.5 but 100000.0 gives 1e+05.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Brings different spellings of a value to one text: "3", 3 and 3.0 in the sheet are all kept as
// 3, so the getters needn't know which JSON type was used.
std::optional<std::string> TextForm(const json& value) {
    switch (value.type()) {
    case json::value_t::string:
        return value.get<std::string>();
    case json::value_t::boolean:
        return value.get<bool>() ? "True" : "False";
    // The parser stores negative whole numbers as signed and the others as unsigned, so -5 arrives
    // here and 5 in the next case. Both are needed to cover the full 64-bit range.
    case json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case json::value_t::number_float:
        return DecimalText(value.get<double>());
    default:
        return std::nullopt; // null counts as absent; arrays and objects have no text form
    }
}
} // namespace

void ConfigManager::SetJson(std::string_view text) {
    // Cleared before parsing, so values from an earlier sheet never mix with the new one, even
    // when the new text is rejected.
    _configData.clear();
    // The false turns exceptions off: broken text comes back as a discarded value, which the next
    // line tests.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return;
    for (auto it = root.begin(); it != root.end(); ++it)
        if (auto form = TextForm(*it)) _configData.emplace(it.key(), std::move(*form));
}

std::optional<std::string> ConfigManager::TextOf(const std::string& key) const {
    auto it = _configData.find(key);
    if (it == _configData.end()) return std::nullopt;
    return it->second;
}

std::string ConfigManager::GetString(const std::string& key, const std::string& def) const {
    // An empty text in the sheet is a present value and is returned as such, not replaced by the
    // default.
    return TextOf(key).value_or(def);
}

int ConfigManager::GetInt(const std::string& key, int def) const {
    auto text = TextOf(key);
    if (!text) return def;
    // The second fallback: the key exists, but its text is not accepted as an integer.
    return LoomLib::Helper::ParseHelper::TryParseInt(*text).value_or(def);
}

bool ConfigManager::GetBool(const std::string& key, bool def) const {
    auto text = TextOf(key);
    if (!text) return def;
    return LoomLib::Helper::ParseHelper::TryParseBool(*text).value_or(def);
}

std::string ConfigManager::GetSheetName() const {
    // Tested first, so in such a build the sheet's own entry has no effect.
    if (LoomLib::Service::BuildStatusService::IsForMovieBuild()) return "dev";
    return GetString(Key::SheetName, DefaultValue::SheetName);
}

int ConfigManager::GetFirstInterstitialStartStageNo() const {
    return GetInt(Key::FirstInterstitialStartStageNo, DefaultValue::FirstInterstitialStartStageNo);
}
int ConfigManager::GetFirstInterstitialIntervalCount() const {
    return GetInt(Key::FirstInterstitialIntervalCount, DefaultValue::FirstInterstitialIntervalCount);
}
int ConfigManager::GetSecondInterstitialStartStageNo() const {
    return GetInt(Key::SecondInterstitialStartStageNo, DefaultValue::SecondInterstitialStartStageNo);
}
int ConfigManager::GetSecondInterstitialIntervalCount() const {
    return GetInt(Key::SecondInterstitialIntervalCount, DefaultValue::SecondInterstitialIntervalCount);
}
int ConfigManager::GetFirstReviewStage() const {
    return GetInt(Key::FirstReviewStage, DefaultValue::FirstReviewStage);
}
int ConfigManager::GetReviewFrequency() const {
    return GetInt(Key::ReviewFrequency, DefaultValue::ReviewFrequency);
}
int ConfigManager::GetShowSkipCount() const {
    return GetInt(Key::ShowSkipCount, DefaultValue::ShowSkipCount);
}
bool ConfigManager::GetAutoRewind() const {
    // Flags are read as integers and are on only at 1: a sheet with 0 turns this off, while a
    // missing key takes the default 1 and leaves it on.
    return Flag(Key::AutoRewind, DefaultValue::AutoRewind);
}
bool ConfigManager::GetWallFall() const {
    return Flag(Key::WallFall, DefaultValue::WallFall);
}
bool ConfigManager::GetImmediateClear() const {
    return Flag(Key::ImmediateClear, DefaultValue::ImmediateClear);
}
int ConfigManager::GetMissInterstitialIntervalSeconds() const {
    return GetInt(Key::MissInterstitialIntervalSeconds, DefaultValue::MissInterstitialIntervalSeconds);
}
bool ConfigManager::GetIsImmortal() const {
    return Flag(Key::IsImmortal, DefaultValue::IsImmortal);
}
std::string ConfigManager::GetTestName() const {
    return GetString(Key::TestName, DefaultValue::TestName);
}
int ConfigManager::GetDaysRequiredToDisplayRoulette() const {
    return GetInt(Key::DaysRequiredToDisplayRoulette, DefaultValue::DaysRequiredToDisplayRoulette);
}

} // namespace App::Core::Manager

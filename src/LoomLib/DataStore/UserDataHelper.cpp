/*
 * Reads and writes the player's flags, versions, dates and counters through the engine's
 * preference store. Nothing is cached here, so a getter sees the stored value of the moment.
 * Setters save at once, and the install date is parsed strictly so that damaged text counts as
 * absent.
 */
#include "LoomLib/DataStore/UserDataHelper.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/DataStore/PlayerPrefKeys.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace LoomLib::DataStore {

using Engine::PlayerPrefs;

namespace {

void WriteInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

// The prefix keeps counters apart from the other keys: "retry" is stored as "c_retry".
std::string CountKey(std::string_view name) {
    std::string key(PlayerPrefKeys::AnalyticsCountPrefix);
    key += name;
    return key;
}

// The stored ticks, when the key holds a whole decimal int64 and nothing else.
std::optional<std::int64_t> StoredInstallTicks() {
    if (!PlayerPrefs::HasKey(PlayerPrefKeys::InstallDate)) return std::nullopt;
    const std::string text = PlayerPrefs::GetString(PlayerPrefKeys::InstallDate);
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    // The parse must use up the whole text: "123x" stops at the x and is refused, as are an empty
    // text and a number beyond 64 bits.
    if (text.empty() || ec != std::errc() || ptr != end) {
        Engine::Debug::LogError("UserDataHelper: install_date \"" + text +
                                "\" is not a tick count; treating it as absent");
        return std::nullopt;
    }
    return ticks;
}

} // namespace

bool UserDataHelper::IsFirstLaunch() {
    return PlayerPrefs::GetInt(PlayerPrefKeys::FirstLaunch, 0) == 0;
}

void UserDataHelper::DoneFirstLaunch() {
    WriteInt(PlayerPrefKeys::FirstLaunch, 1);
}

bool UserDataHelper::IsSound() {
    // Sound is on until it is switched off; a stored value other than 1 reads as off.
    return PlayerPrefs::GetInt(PlayerPrefKeys::Sound, 1) == 1;
}

void UserDataHelper::SetIsSound(bool flg) {
    WriteInt(PlayerPrefKeys::Sound, flg ? 1 : 0);
}

bool UserDataHelper::IsVibe() {
    return PlayerPrefs::GetInt(PlayerPrefKeys::Vibe, 1) == 1;
}

void UserDataHelper::SetIsVibe(bool flg) {
    WriteInt(PlayerPrefKeys::Vibe, flg ? 1 : 0);
}

std::string UserDataHelper::GetDlVersion() {
    // The fallback is not stored, so until SetDlVersion is called the result changes with the
    // app's version.
    return PlayerPrefs::GetString(PlayerPrefKeys::DlVersion, Engine::Application::Version());
}

void UserDataHelper::SetDlVersion(std::string_view version) {
    PlayerPrefs::SetString(PlayerPrefKeys::DlVersion, version);
    PlayerPrefs::Save();
}

bool UserDataHelper::HasInstallDate() {
    return StoredInstallTicks().has_value();
}

Engine::DateTime UserDataHelper::GetInstallDate() {
    if (auto ticks = StoredInstallTicks()) return Engine::DateTime(*ticks);
    // The current time is not stored either, so repeated calls without an install date give
    // different results.
    return Engine::DateTime::Now();
}

void UserDataHelper::SetInstallDate(Engine::DateTime dateTime) {
    // Tests for a readable date, not just for the key, so that a damaged entry can be overwritten.
    if (HasInstallDate()) return;
    PlayerPrefs::SetString(PlayerPrefKeys::InstallDate, std::to_string(dateTime.Ticks()));
    PlayerPrefs::Save();
}

int UserDataHelper::GetAnalyticsCount(std::string_view key) {
    return PlayerPrefs::GetInt(CountKey(key), 0);
}

int UserDataHelper::IncrementAnalyticsCount(std::string_view key) {
    // An absent counter reads 0, so the first call stores and returns 1.
    const int count = GetAnalyticsCount(key) + 1;
    WriteInt(CountKey(key), count);
    return count;
}

} // namespace LoomLib::DataStore

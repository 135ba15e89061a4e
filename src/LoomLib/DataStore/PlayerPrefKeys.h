#pragma once

#include <string_view>

namespace LoomLib::DataStore {

// The preference-store keys the shared library reads. The game's own key table uses the same
// strings, so both see one set of values.
class PlayerPrefKeys {
public:
    static constexpr std::string_view FirstLaunch = "first_launch";
    static constexpr std::string_view DlVersion = "dl_version";
    static constexpr std::string_view Sound = "is_sound";
    static constexpr std::string_view Vibe = "is_vibe";
    static constexpr std::string_view InstallDate = "install_date";
    // Prefix of the analytics counters ("c_" + counter name).
    static constexpr std::string_view AnalyticsCountPrefix = "c_";
};

} // namespace LoomLib::DataStore

#pragma once

#include "Engine/Core/DateTime.h"

#include <string>
#include <string_view>

namespace LoomLib::DataStore {

// The shared library's view of the stored user data. Booleans are stored as 1 and 0; every write
// is saved before it returns.
class UserDataHelper {
public:
    // True while "first_launch" reads 0 (absent counts as 0).
    static bool IsFirstLaunch();
    static void DoneFirstLaunch();

    static bool IsSound();
    static void SetIsSound(bool flg);
    static bool IsVibe();
    static void SetIsVibe(bool flg);

    // Defaults to the running app's version.
    static std::string GetDlVersion();
    static void SetDlVersion(std::string_view version);

    // A stored value that is not a 64-bit decimal number (outside damage) counts as no install
    // date, so the next SetInstallDate repairs it.
    static bool HasInstallDate();
    // The stored install date, or the current local time when there is none.
    static Engine::DateTime GetInstallDate();
    // Writes only when there is no install date yet.
    static void SetInstallDate(Engine::DateTime dateTime);

    static int GetAnalyticsCount(std::string_view key);
    // Returns the new count.
    static int IncrementAnalyticsCount(std::string_view key);
};

} // namespace LoomLib::DataStore

/*
 * Checks the user data kept in PlayerPrefs: defaults in an empty store, the install date,
 * tolerance of damaged values, and survival of a restart. The helper's calls are static and the
 * store is the shared state, so tests read raw keys beside the helper to pin down the stored
 * format. The install date is written once, and a value that cannot be read counts as missing,
 * which lets the next write replace it.
 */
#include "LoomLib/DataStore/UserDataHelper.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Device/Application.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Support/LogCapture.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Engine::DateTime;
using Engine::PlayerPrefs;
using Helper = LoomLib::DataStore::UserDataHelper;

namespace {

class SharedUserDataTest : public Tests::PrefsFixture {};

// Within a minute of now: the clock moves while the test runs.
bool IsAboutNow(DateTime t) {
    const double seconds = (t - DateTime::Now()).TotalSeconds();
    return seconds > -60.0 && seconds < 60.0;
}

TEST_F(SharedUserDataTest, FreshStoreGivesTheDefaults) {
    EXPECT_TRUE(Helper::IsFirstLaunch());
    EXPECT_TRUE(Helper::IsSound());
    EXPECT_TRUE(Helper::IsVibe());
    EXPECT_EQ(Helper::GetDlVersion(), Engine::Application::Version());
    EXPECT_FALSE(Helper::HasInstallDate());
    EXPECT_TRUE(IsAboutNow(Helper::GetInstallDate()));
    EXPECT_EQ(Helper::GetAnalyticsCount("x"), 0);
}

TEST_F(SharedUserDataTest, InstallDateIsTicksWrittenOnce) {
    Helper::SetInstallDate(DateTime(2021, 4, 1, 0, 0, 0));
    // Ticks are 100 ns steps since 1 January of year 1: 737880 days * 864000000000 gives this
    // number.
    EXPECT_EQ(PlayerPrefs::GetString("install_date"), "637528320000000000");
    Helper::SetInstallDate(DateTime(2024, 1, 2, 3, 4, 5));

    const DateTime read = Helper::GetInstallDate();
    EXPECT_TRUE(Helper::HasInstallDate());
    // Still the 2021 date: the second write was ignored because a readable one was present.
    EXPECT_EQ(read.Ticks(), 637528320000000000);
    // The stored number has no room for a kind, so the date reads back as unspecified.
    EXPECT_EQ(read.Kind(), Engine::DateTimeKind::Unspecified);

    // Sub-second ticks survive too.
    PlayerPrefs::DeleteKey("install_date");
    // The extra 1234567 ticks are 0.1234567 s, which a format in whole seconds would lose.
    const DateTime precise(637528320000000000 + 1234567);
    Helper::SetInstallDate(precise);
    EXPECT_EQ(Helper::GetInstallDate(), precise);
}

TEST_F(SharedUserDataTest, DamagedInstallDateCountsAsAbsent) {
    // The whole text must be a number: a trailing letter, a leading space or a fraction spoils it.
    // The last entry has 20 digits and overflows 64 bits.
    for (const char* text :
         {"", "abc", "637528320000000000x", " 637528320000000000", "1.5", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("install_date", text);
        Tests::LogCapture errors;
        EXPECT_FALSE(Helper::HasInstallDate());
        EXPECT_TRUE(IsAboutNow(Helper::GetInstallDate()));
        EXPECT_FALSE(errors.Lines().empty());

        // The next write repairs it.
        Helper::SetInstallDate(DateTime(2021, 4, 1));
        EXPECT_EQ(Helper::GetInstallDate().Ticks(), 637528320000000000);
    }
    // Stored under another type.
    PlayerPrefs::SetInt("install_date", 5);
    EXPECT_FALSE(Helper::HasInstallDate());
}

TEST_F(SharedUserDataTest, WritesSurviveARestart) {
    Helper::DoneFirstLaunch();
    Helper::SetIsSound(false);
    Helper::SetIsVibe(false);
    Helper::SetDlVersion("1.2.3");
    Helper::SetInstallDate(DateTime(2021, 4, 1));
    EXPECT_EQ(Helper::IncrementAnalyticsCount("x"), 1);
    EXPECT_EQ(Helper::IncrementAnalyticsCount("x"), 2);

    Restart();

    EXPECT_FALSE(Helper::IsFirstLaunch());
    // The flag is stored the other way round: 1 means the first launch is over.
    EXPECT_EQ(PlayerPrefs::GetInt("first_launch"), 1);
    EXPECT_FALSE(Helper::IsSound());
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 0);
    EXPECT_FALSE(Helper::IsVibe());
    EXPECT_EQ(PlayerPrefs::GetInt("is_vibe", -1), 0);
    EXPECT_EQ(Helper::GetDlVersion(), "1.2.3");
    EXPECT_EQ(Helper::GetInstallDate().Ticks(), 637528320000000000);
    // The counter's name gets the prefix "c_" in the store, and both increments were kept.
    EXPECT_EQ(PlayerPrefs::GetInt("c_x"), 2);
    EXPECT_EQ(Helper::GetAnalyticsCount("x"), 2);

    Helper::SetIsSound(true);
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 1);
}

} // namespace

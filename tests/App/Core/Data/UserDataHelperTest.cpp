/*
 * Pins down how player progress, coins, skins and switches are kept in PlayerPrefs, by key name
 * and by stored value. The tests write through the static helper and read the raw entry back, or
 * the other way round, so a renamed key or a changed encoding shows up as a failure. That matters
 * because saves on a device are found by these exact strings. The last test does the same across
 * the app's helper and the LoomLib one, which work on the same entries.
 */
#include "App/Core/Data/UserDataHelper.h"

#include "App/Core/Data/PlayerPrefKeys.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Device/Application.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/DataStore/UserDataHelper.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using App::Core::Data::PlayerPrefKeys;
using App::Core::Data::UserDataHelper;
using Engine::PlayerPrefs;
using kSkinBody = App::Core::Const::Define::kSkinBody;
using kSkinStatus = App::Core::Const::Define::kSkinStatus;
using Shared = LoomLib::DataStore::UserDataHelper;

namespace {

class UserDataHelperTest : public Tests::PrefsFixture {};

TEST_F(UserDataHelperTest, FreshStoreGivesTheDefaults) {
    EXPECT_TRUE(UserDataHelper::IsFirstLaunch());
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 0);
    EXPECT_TRUE(UserDataHelper::IsSound());
    EXPECT_TRUE(UserDataHelper::IsVibe());
    EXPECT_EQ(UserDataHelper::GetDlVersion(), Engine::Application::Version());
    // The install date defaults to the current time, so it is compared within a minute and not
    // exactly.
    EXPECT_LT(std::abs((UserDataHelper::GetInstallDate() - Engine::DateTime::Now()).TotalSeconds()), 60.0);
    EXPECT_TRUE(UserDataHelper::IsFirstPlay(1));
    EXPECT_FALSE(UserDataHelper::IsClear(1));
    // An untouched skin is locked, even index 0 of the player.
    EXPECT_EQ(UserDataHelper::SkinStatus(kSkinBody::Player, 0), kSkinStatus::Lock);
    EXPECT_FLOAT_EQ(UserDataHelper::GetSkinProgress(), 0.0f);
    EXPECT_FALSE(UserDataHelper::AlreadyShownFirstSkin());
    EXPECT_FALSE(UserDataHelper::HasNewSkin(kSkinBody::Flag));
}

TEST_F(UserDataHelperTest, KeysAreTheStoredNames) {
    // Per-stage and per-skin keys are a prefix plus the number or name, with nothing checked:
    // stage -3 gives is_clear_-3, and a body value outside the enum falls back to its number, as
    // in skin_9. The chosen skin and the status of one skin share a prefix and differ only by the
    // index at the end, skin_line against skin_line4.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {std::string(PlayerPrefKeys::LatestClearStageNo), "latest_clear_stage_no"},
        {std::string(PlayerPrefKeys::HasCoin), "has_coin"},
        {std::string(PlayerPrefKeys::FirstLaunch), "first_launch"},
        {std::string(PlayerPrefKeys::DlVersion), "dl_version"},
        {std::string(PlayerPrefKeys::SkinProgress), "skin_progress"},
        {std::string(PlayerPrefKeys::AlreadyShownFirstSkin), "already_shown_first_skin"},
        {std::string(PlayerPrefKeys::Sound), "is_sound"},
        {std::string(PlayerPrefKeys::Vibe), "is_vibe"},
        {std::string(PlayerPrefKeys::InstallDate), "install_date"},
        {PlayerPrefKeys::IsClear(12), "is_clear_12"},
        {PlayerPrefKeys::IsClear(-3), "is_clear_-3"},
        {PlayerPrefKeys::AlreadyPlay(3), "already_play_3"},
        {PlayerPrefKeys::SelectedSkin(kSkinBody::Player), "skin_player"},
        {PlayerPrefKeys::SelectedSkin(kSkinBody::Line), "skin_line"},
        {PlayerPrefKeys::SelectedSkin(kSkinBody::None), "skin_none"},
        {PlayerPrefKeys::SelectedSkin(kSkinBody::END), "skin___end__"},
        {PlayerPrefKeys::SelectedSkin(static_cast<kSkinBody>(9)), "skin_9"},
        {PlayerPrefKeys::SkinStatus(kSkinBody::Line, 4), "skin_line4"},
        {PlayerPrefKeys::SkinStatus(kSkinBody::Line, 41), "skin_line41"},
        {PlayerPrefKeys::HasNewSkin(kSkinBody::Flag), "new_flag"},
    };
    for (const auto& [key, expected] : keys)
        EXPECT_EQ(key, expected);

    // The helper reads and writes those keys.
    UserDataHelper::SetSkinStatus(kSkinBody::Line, 4, kSkinStatus::Unlock);
    // Unlock is stored as 2, so the numeric values of the enum are part of the save format.
    EXPECT_EQ(PlayerPrefs::GetInt("skin_line4"), 2);
    // Index 41 begins with the same digit as 4 but has its own entry, so it is still locked.
    EXPECT_EQ(UserDataHelper::SkinStatus(kSkinBody::Line, 41), kSkinStatus::Lock);
    PlayerPrefs::SetInt("skin_line41", 7);
    EXPECT_EQ(static_cast<int>(UserDataHelper::SkinStatus(kSkinBody::Line, 41)), 7) << "unchecked";
    UserDataHelper::SetSelectedSkinId(kSkinBody::Line, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("skin_line"), 3);
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinBody::Line), 3);
    UserDataHelper::SetHasNewSkin(kSkinBody::Flag);
    EXPECT_EQ(PlayerPrefs::GetInt("new_flag"), 1);
    EXPECT_TRUE(UserDataHelper::HasNewSkin(kSkinBody::Flag));
    UserDataHelper::ReadHasNewSkin(kSkinBody::Flag);
    // Reading the mark writes 0 and does not delete the key; the default of -1 would show a
    // missing entry.
    EXPECT_EQ(PlayerPrefs::GetInt("new_flag", -1), 0);
    // The count after the increment is returned, so the first call gives 1. Its key is the event
    // name behind c_.
    EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("x"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("c_x"), 1);
}

// Writes one of each kind of progress, restarts the store, then reads it all back, so values kept
// only in memory would be lost here.
TEST_F(UserDataHelperTest, ProgressAndCoinsSurviveARestart) {
    UserDataHelper::StageClear(5);
    // Clearing an earlier stage afterwards must not lower the record: after 5 and then 3, the last
    // cleared stage is still 5.
    UserDataHelper::StageClear(3);
    UserDataHelper::SetIsClear(12);
    UserDataHelper::AlreadyPlay(3);
    UserDataHelper::AddHasCoin(10);
    // Spending is not checked against the balance: 0 + 10 - 30 leaves -20, and that is stored as
    // it is.
    UserDataHelper::UseHasCoin(30);
    UserDataHelper::SetShowFirstSkin();
    // Starts as true so that the first call has to write false itself.
    bool full = true;
    // The amount is in percent while the stored progress is a fraction, so 40 adds 0.4.
    EXPECT_FLOAT_EQ(UserDataHelper::AddSkinProgress(40, full), 0.4f);
    EXPECT_FALSE(full);
    EXPECT_FLOAT_EQ(UserDataHelper::AddSkinProgress(40, full), 0.8f);
    EXPECT_FALSE(full);

    Restart();

    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 5);
    EXPECT_TRUE(UserDataHelper::IsClear(12));
    EXPECT_EQ(PlayerPrefs::GetInt("is_clear_12"), 1);
    EXPECT_FALSE(UserDataHelper::IsFirstPlay(3));
    EXPECT_TRUE(UserDataHelper::IsFirstPlay(4));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), -20);
    EXPECT_TRUE(UserDataHelper::AlreadyShownFirstSkin());
    EXPECT_FLOAT_EQ(UserDataHelper::GetSkinProgress(), 0.8f);
    // 0.8 + 0.4 would be 1.2; the result is capped at 1.0 and reported as full. The stored value
    // goes back to 0 in the same call, so the caller must use the returned value to show a full
    // bar.
    EXPECT_FLOAT_EQ(UserDataHelper::AddSkinProgress(40, full), 1.0f);
    EXPECT_TRUE(full);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("skin_progress", -1.0f), 0.0f);

    // A flag holding anything but 1 is not set.
    PlayerPrefs::SetInt("is_clear_13", 2);
    // The same rule read from the other side: 2 does not count as played, so the stage is still a
    // first play.
    PlayerPrefs::SetInt("already_play_13", 2);
    EXPECT_FALSE(UserDataHelper::IsClear(13));
    EXPECT_TRUE(UserDataHelper::IsFirstPlay(13));
}

TEST_F(UserDataHelperTest, BothClassesShareTheFirstLaunchAndTheSwitches) {
    UserDataHelper::SetIsFirstLaunch(false);
    // The stored flag is the reverse of the name: 1 means the first launch is over. This way a
    // store with no entry reads as a first launch.
    EXPECT_EQ(PlayerPrefs::GetInt("first_launch"), 1);
    EXPECT_FALSE(Shared::IsFirstLaunch());
    UserDataHelper::SetIsFirstLaunch(true);
    EXPECT_EQ(PlayerPrefs::GetInt("first_launch", -1), 0);
    EXPECT_TRUE(Shared::IsFirstLaunch());
    Shared::DoneFirstLaunch();
    EXPECT_FALSE(UserDataHelper::IsFirstLaunch());

    // Each switch is written through one class and read through the other, once in each direction.
    Shared::SetIsSound(false);
    UserDataHelper::SetIsVibe(false);
    EXPECT_FALSE(UserDataHelper::IsSound());
    EXPECT_FALSE(Shared::IsVibe());
    UserDataHelper::SetInstallDate(Engine::DateTime(2021, 4, 1));
    // Ticks are 100 ns steps since the start of year 1: 737880 days of 864000000000 ticks each.
    EXPECT_EQ(Shared::GetInstallDate().Ticks(), 637528320000000000);
    EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("share_video"), 1);
    // The second class goes on from the count of the first, 1 to 2, so both use one counter for
    // each event name.
    EXPECT_EQ(Shared::IncrementAnalyticsCount("share_video"), 2);
}

} // namespace

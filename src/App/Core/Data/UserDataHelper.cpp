/*
 * Reads and writes the player's saved state through PlayerPrefs. Values that the library also
 * keeps are mostly passed to its own helper, while the game's stages, coins and skins are handled
 * here with keys from PlayerPrefKeys. Single writes go through WriteInt or WriteFloat, which save
 * at once; StageClearWithCoin sets its values first and saves once. Nothing is cached in this
 * class, so every getter asks the store again.
 */
#include "App/Core/Data/UserDataHelper.h"

#include "App/Core/Data/PlayerPrefKeys.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/DataStore/UserDataHelper.h"
#include "LoomLib/Helper/EnumHelper.h"

#include <algorithm>

namespace App::Core::Data {

using Engine::PlayerPrefs;
// The data both classes keep is handled in one place.
using Shared = LoomLib::DataStore::UserDataHelper;

namespace {

// Saves right after setting, so callers need no Save of their own. To store several values
// together, set them first and save once, as StageClearWithCoin does.
void WriteInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void WriteFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}

// Present and 1: a flag that was never written reads as false whatever default is asked for.
bool IsSetFlag(std::string_view key) {
    return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) == 1;
}

} // namespace

bool UserDataHelper::IsFirstLaunch() {
    return Shared::IsFirstLaunch();
}

void UserDataHelper::SetIsFirstLaunch(bool value) {
    // The stored number is the inverse of the argument: true writes 0 and false writes 1, because
    // an absent key, read as 0, has to mean a first launch.
    WriteInt(PlayerPrefKeys::FirstLaunch, value ? 0 : 1);
}

bool UserDataHelper::IsSound() {
    return Shared::IsSound();
}
void UserDataHelper::SetIsSound(bool flg) {
    Shared::SetIsSound(flg);
}
bool UserDataHelper::IsVibe() {
    return Shared::IsVibe();
}
void UserDataHelper::SetIsVibe(bool flg) {
    Shared::SetIsVibe(flg);
}

bool UserDataHelper::IsClear(int stageNo) {
    return IsSetFlag(PlayerPrefKeys::IsClear(stageNo));
}

void UserDataHelper::SetIsClear(int stageNo) {
    WriteInt(PlayerPrefKeys::IsClear(stageNo), 1);
}

bool UserDataHelper::IsFirstPlay(int stageNo) {
    // Negated, so a stage with no stored entry counts as a first play.
    return !IsSetFlag(PlayerPrefKeys::AlreadyPlay(stageNo));
}

void UserDataHelper::AlreadyPlay(int stageNo) {
    WriteInt(PlayerPrefKeys::AlreadyPlay(stageNo), 1);
}

int UserDataHelper::GetLastClearStageNo() {
    return PlayerPrefs::GetInt(PlayerPrefKeys::LatestClearStageNo, 0);
}

void UserDataHelper::StageClear(int stageNo) {
    if (stageNo > GetLastClearStageNo()) WriteInt(PlayerPrefKeys::LatestClearStageNo, stageNo);
}

int UserDataHelper::GetHasCoin() {
    return PlayerPrefs::GetInt(PlayerPrefKeys::HasCoin, 0);
}

void UserDataHelper::AddHasCoin(int add) {
    WriteInt(PlayerPrefKeys::HasCoin, GetHasCoin() + add);
}

// With last clear 7 and 120 coins, a call with (8, 30) stores stage 8 and 150 coins; a call with
// (5, 30) stores only the 150 coins, since 5 does not beat 7.
void UserDataHelper::StageClearWithCoin(int stageNo, int coin) {
    const int coins = GetHasCoin() + coin;
    if (stageNo > GetLastClearStageNo())
        PlayerPrefs::SetInts(
            {{PlayerPrefKeys::LatestClearStageNo, stageNo}, {PlayerPrefKeys::HasCoin, coins}});
    else
        PlayerPrefs::SetInt(PlayerPrefKeys::HasCoin, coins);
    PlayerPrefs::Save();
}

void UserDataHelper::UseHasCoin(int add) {
    WriteInt(PlayerPrefKeys::HasCoin, GetHasCoin() - add);
}

std::string UserDataHelper::GetDlVersion() {
    return Shared::GetDlVersion();
}

void UserDataHelper::SetDlVersion(std::string_view version) {
    Shared::SetDlVersion(version);
}

float UserDataHelper::GetSkinProgress() {
    return PlayerPrefs::GetFloat(PlayerPrefKeys::SkinProgress, 0.0f);
}

// From a stored 0.5, adding 25 stores and returns 0.75 with isFull false. From 0.75, adding 50
// gives 1.25, which is capped to 1: isFull is true, 1 is returned and 0 is stored.
float UserDataHelper::AddSkinProgress(int addPercentage, bool& isFull) {
    const float progress = std::min(GetSkinProgress() + static_cast<float>(addPercentage) / 100.0f, 1.0f);
    isFull = progress >= 1.0f;
    WriteFloat(PlayerPrefKeys::SkinProgress, isFull ? 0.0f : progress);
    // Returns the local value because the store already holds 0 after a full bar; calling
    // GetSkinProgress here would lose the 1 that the caller needs to show.
    return progress;
}

void UserDataHelper::SetShowFirstSkin() {
    WriteInt(PlayerPrefKeys::AlreadyShownFirstSkin, 1);
}

bool UserDataHelper::AlreadyShownFirstSkin() {
    return IsSetFlag(PlayerPrefKeys::AlreadyShownFirstSkin);
}

int UserDataHelper::SelectedSkinId(kSkinBody skinBody) {
    // Skin 0 is the selection until another one has been stored for this body.
    return PlayerPrefs::GetInt(PlayerPrefKeys::SelectedSkin(skinBody), 0);
}

void UserDataHelper::SetSelectedSkinId(kSkinBody skinBody, int skinId) {
    WriteInt(PlayerPrefKeys::SelectedSkin(skinBody), skinId);
}

UserDataHelper::kSkinStatus UserDataHelper::SkinStatus(kSkinBody skinBody, int skinId) {
    // A skin with no stored status gets the status numbered 0, so that number has to stay the
    // starting state.
    return LoomLib::Helper::EnumHelper<kSkinStatus>::Cast(
        PlayerPrefs::GetInt(PlayerPrefKeys::SkinStatus(skinBody, skinId), 0));
}

void UserDataHelper::SetSkinStatus(kSkinBody skinBody, int skinId, kSkinStatus status) {
    WriteInt(PlayerPrefKeys::SkinStatus(skinBody, skinId), static_cast<int>(status));
}

bool UserDataHelper::HasInstallDate() {
    return Shared::HasInstallDate();
}

Engine::DateTime UserDataHelper::GetInstallDate() {
    return Shared::GetInstallDate();
}

void UserDataHelper::SetInstallDate(Engine::DateTime dateTime) {
    Shared::SetInstallDate(dateTime);
}

bool UserDataHelper::HasNewSkin(kSkinBody skinType) {
    return PlayerPrefs::GetInt(PlayerPrefKeys::HasNewSkin(skinType), 0) == 1;
}

void UserDataHelper::SetHasNewSkin(kSkinBody skinType) {
    WriteInt(PlayerPrefKeys::HasNewSkin(skinType), 1);
}

void UserDataHelper::ReadHasNewSkin(kSkinBody skinType) {
    // Writes 0 instead of removing the key; HasNewSkin tests for 1, so a 0 and an absent key read
    // the same.
    WriteInt(PlayerPrefKeys::HasNewSkin(skinType), 0);
}

int UserDataHelper::GetAnalyticsCount(std::string_view key) {
    return Shared::GetAnalyticsCount(key);
}

int UserDataHelper::IncrementAnalyticsCount(std::string_view key) {
    return Shared::IncrementAnalyticsCount(key);
}

} // namespace App::Core::Data

#pragma once

#include "App/Core/Const/Define.h"
#include "Engine/Core/DateTime.h"

#include <string>
#include <string_view>

namespace App::Core::Data {

// Everything the game remembers between runs, in the preference store. Booleans are stored as 1
// and 0; every write is saved before it returns.
class UserDataHelper {
public:
    using kSkinBody = Const::Define::kSkinBody;
    using kSkinStatus = Const::Define::kSkinStatus;

    // True while "first_launch" reads 0 (absent counts as 0).
    static bool IsFirstLaunch();
    static void SetIsFirstLaunch(bool value);

    static bool IsSound();
    static void SetIsSound(bool flg);
    static bool IsVibe();
    static void SetIsVibe(bool flg);

    static bool IsClear(int stageNo);
    static void SetIsClear(int stageNo);
    // True until AlreadyPlay(stageNo) has been stored.
    static bool IsFirstPlay(int stageNo);
    static void AlreadyPlay(int stageNo);

    static int GetLastClearStageNo();
    // Keeps the highest stage ever cleared: a lower or equal number writes nothing.
    static void StageClear(int stageNo);

    static int GetHasCoin();
    static void AddHasCoin(int add);
    // A clear and its coins in one write: a crash between two writes would keep the clear and lose
    // the coins.
    static void StageClearWithCoin(int stageNo, int coin);
    // No lower bound: the caller checks the balance.
    static void UseHasCoin(int add);

    // Defaults to the running app's version.
    static std::string GetDlVersion();
    static void SetDlVersion(std::string_view version);

    static float GetSkinProgress();
    // Adds addPercentage / 100, capped at 1. A full bar is reported (isFull, result 1) and stored
    // as 0, so the next call starts again; the excess is dropped.
    static float AddSkinProgress(int addPercentage, bool& isFull);
    static void SetShowFirstSkin();
    static bool AlreadyShownFirstSkin();

    static int SelectedSkinId(kSkinBody skinBody);
    static void SetSelectedSkinId(kSkinBody skinBody, int skinId);
    // The stored number, unchecked.
    static kSkinStatus SkinStatus(kSkinBody skinBody, int skinId);
    static void SetSkinStatus(kSkinBody skinBody, int skinId, kSkinStatus status);

    // A stored value that is not a 64-bit decimal number counts as no install date.
    static bool HasInstallDate();
    // The stored install date, or the current local time when there is none.
    static Engine::DateTime GetInstallDate();
    // Writes only when there is no install date yet.
    static void SetInstallDate(Engine::DateTime dateTime);

    static bool HasNewSkin(kSkinBody skinType);
    static void SetHasNewSkin(kSkinBody skinType);
    // The new skin has been seen.
    static void ReadHasNewSkin(kSkinBody skinType);

    static int GetAnalyticsCount(std::string_view key);
    // Returns the new count.
    static int IncrementAnalyticsCount(std::string_view key);
};

} // namespace App::Core::Data

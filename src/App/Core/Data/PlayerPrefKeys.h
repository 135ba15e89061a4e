#pragma once

#include "App/Core/Const/Define.h"
#include "LoomLib/DataStore/PlayerPrefKeys.h"

#include <string>
#include <string_view>

namespace App::Core::Data {

// The game's preference-store keys. The keys it shares with the library are the library's own
// strings, so both read and write the same values.
class PlayerPrefKeys {
public:
    using kSkinBody = Const::Define::kSkinBody;

    static constexpr std::string_view LatestClearStageNo = "latest_clear_stage_no";
    static constexpr std::string_view HasCoin = "has_coin";
    static constexpr std::string_view FirstLaunch = LoomLib::DataStore::PlayerPrefKeys::FirstLaunch;
    static constexpr std::string_view DlVersion = LoomLib::DataStore::PlayerPrefKeys::DlVersion;
    static constexpr std::string_view SkinProgress = "skin_progress";
    static constexpr std::string_view AlreadyShownFirstSkin = "already_shown_first_skin";
    static constexpr std::string_view Sound = LoomLib::DataStore::PlayerPrefKeys::Sound;
    static constexpr std::string_view Vibe = LoomLib::DataStore::PlayerPrefKeys::Vibe;
    static constexpr std::string_view InstallDate = LoomLib::DataStore::PlayerPrefKeys::InstallDate;

    // "is_clear_12"
    static std::string IsClear(int stageNo);
    // "already_play_3"
    static std::string AlreadyPlay(int stageNo);
    // "skin_player"; an undeclared body is written as its number ("skin_9").
    static std::string SelectedSkin(kSkinBody skinBody);
    // "skin_line4": body and id without a separator.
    static std::string SkinStatus(kSkinBody skinBody, int id);
    // "new_flag"
    static std::string HasNewSkin(kSkinBody skinBody);
};

} // namespace App::Core::Data

/*
 * Builds the preference keys that depend on a stage or a skin body by joining a fixed prefix to a
 * number or body name. These texts address data already saved on devices, so changing one makes
 * the old value read as absent.
 */
#include "App/Core/Data/PlayerPrefKeys.h"

#include "Engine/Core/EnumTraits.h"

#include <cstdint>

namespace App::Core::Data {

namespace {

std::string BodyName(PlayerPrefKeys::kSkinBody skinBody) {
    const auto value = static_cast<std::int32_t>(skinBody);
    // Only declared values are passed on to the name lookup.
    if (!Engine::EnumIsDeclared<PlayerPrefKeys::kSkinBody>(value)) return std::to_string(value);
    return Const::Define::SkinBodyKeyName(skinBody);
}

} // namespace

std::string PlayerPrefKeys::IsClear(int stageNo) {
    return "is_clear_" + std::to_string(stageNo);
}

std::string PlayerPrefKeys::AlreadyPlay(int stageNo) {
    return "already_play_" + std::to_string(stageNo);
}

std::string PlayerPrefKeys::SelectedSkin(kSkinBody skinBody) {
    return "skin_" + BodyName(skinBody);
}

std::string PlayerPrefKeys::SkinStatus(kSkinBody skinBody, int id) {
    return "skin_" + BodyName(skinBody) + std::to_string(id);
}

std::string PlayerPrefKeys::HasNewSkin(kSkinBody skinBody) {
    return "new_" + BodyName(skinBody);
}

} // namespace App::Core::Data

/*
 * States whether the coin counter needs a redraw and whether it is animated, with the names of the
 * values for text conversion.
 */
#pragma once

#include "Engine/Core/EnumTraits.h"

#include <array>
#include <cstdint>

namespace App::Core::Const {

// The coin counter's redraw pulse.
enum class kCoinDrawStatus : std::int32_t { None = 0, UpdateNoAnimation = 1, UpdateWithAnimation = 2 };

} // namespace App::Core::Const

template <> struct Engine::EnumTraits<App::Core::Const::kCoinDrawStatus> {
    static constexpr std::array<EnumEntry, 3> Entries{
        {{0, "None"}, {1, "UpdateNoAnimation"}, {2, "UpdateWithAnimation"}}};
};

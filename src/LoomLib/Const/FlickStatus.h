/*
 * Defines the four flick directions and lists their numbers and names for the engine's enum
 * traits; both lists must stay in step.
 */
#pragma once

#include "Engine/Core/EnumTraits.h"

#include <array>
#include <cstdint>

namespace LoomLib::Const {

// The direction the pointer moved.
enum class FlickStatus : std::int32_t { Left = 0, Up = 1, Right = 2, Down = 3 };

} // namespace LoomLib::Const

template <> struct Engine::EnumTraits<LoomLib::Const::FlickStatus> {
    static constexpr std::array<EnumEntry, 4> Entries{{{0, "Left"}, {1, "Up"}, {2, "Right"}, {3, "Down"}}};
};

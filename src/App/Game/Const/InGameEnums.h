/*
 * Fixes the numbers of the in-game enumerations and pairs them with names. The EnumTraits
 * specialisations at the end repeat each enum as entries of number and name, written by hand, so a
 * member added, renamed or renumbered needs the same change in its Entries, and an added one a
 * longer array too. kDeadType is a set of bits with its own operators; the other enums are plain
 * choices counted from 0.
 */
#pragma once

#include "Engine/Core/EnumTraits.h"

#include <array>
#include <cstdint>

namespace App::Game::Const {

// In-game enumerations. Views index arrays with these numbers, so they are binding.
enum class kPlayerType : std::int32_t { Boy = 0 };
enum class kLocationType : std::int32_t { Blue = 0, Orange = 1, Sky = 2, Mountain = 3 };
enum class kCupWeightType : std::int32_t { Light = 0, Middle = 1, Heavy = 2 };
enum class kFrictionType : std::int32_t { Low = 0, Middle = 1, High = 2 };
enum class kItemType : std::int32_t { Food = 0 };
// The numbers run from 0 to 6 without a gap, so an array indexed by face needs seven elements.
enum class kPlayerFace : std::int32_t {
    Idle = 0,
    Drown = 1,
    HungryIdle = 2,
    Clear = 3,
    Damage = 4,
    Eating = 5,
    Charred = 6
};
enum class kEnemyType : std::int32_t { Bee = 0, HitMan = 1, Cannon = 2, Bat = 3 };
enum class kPlayMode : std::int32_t { Game = 0, WritePath = 1 };

// One bit per way of being hurt; a trap may carry several. None is a bit of its own (1), not 0.
enum class kDeadType : std::int32_t { None = 1, Clash = 2, Blood = 4, Explosion = 8, Drown = 16 };

// An enum class has no bit operators of its own, so these go through the 32-bit base type and
// back. Clash | Blood is 2 | 4 = 6, which has no enumerator but is a valid value, because the
// underlying type is fixed.
constexpr kDeadType operator|(kDeadType a, kDeadType b) {
    return static_cast<kDeadType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// Masks with no common bit give 0, which is not None: None is 1, so comparing the result with None
// does not test for an empty one.
constexpr kDeadType operator&(kDeadType a, kDeadType b) {
    return static_cast<kDeadType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// Adds bits in place. A mask begun at None keeps that bit: None | Clash is 3.
constexpr kDeadType& operator|=(kDeadType& a, kDeadType b) {
    return a = a | b;
}
// Whether every bit of flag is set in value.
constexpr bool HasFlag(kDeadType value, kDeadType flag) {
    // Compared with flag and not with zero, so a flag of several bits needs all of them: value
    // Clash (2) with flag Clash | Blood (6) leaves 2, and the answer is false.
    return (value & flag) == flag;
}

} // namespace App::Game::Const

// These stand outside App::Game::Const because a template can only be specialised from a namespace
// that encloses it, here the global one.
template <> struct Engine::EnumTraits<App::Game::Const::kPlayerType> {
    static constexpr std::array<EnumEntry, 1> Entries{{{0, "Boy"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kLocationType> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "Blue"}, {1, "Orange"}, {2, "Sky"}, {3, "Mountain"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kCupWeightType> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Light"}, {1, "Middle"}, {2, "Heavy"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kFrictionType> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Low"}, {1, "Middle"}, {2, "High"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kItemType> {
    static constexpr std::array<EnumEntry, 1> Entries{{{0, "Food"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kPlayerFace> {
    static constexpr std::array<EnumEntry, 7> Entries{{{0, "Idle"},
                                                       {1, "Drown"},
                                                       {2, "HungryIdle"},
                                                       {3, "Clear"},
                                                       {4, "Damage"},
                                                       {5, "Eating"},
                                                       {6, "Charred"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kEnemyType> {
    static constexpr std::array<EnumEntry, 4> Entries{{{0, "Bee"}, {1, "HitMan"}, {2, "Cannon"}, {3, "Bat"}}};
};
template <> struct Engine::EnumTraits<App::Game::Const::kPlayMode> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Game"}, {1, "WritePath"}}};
};
// Keyed by bit value, not by position, so Drown is 16. Only single bits are listed; a combination
// such as 6 has no entry.
template <> struct Engine::EnumTraits<App::Game::Const::kDeadType> {
    static constexpr std::array<EnumEntry, 5> Entries{
        {{1, "None"}, {2, "Clash"}, {4, "Blood"}, {8, "Explosion"}, {16, "Drown"}}};
};

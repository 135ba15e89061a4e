/*
 * Defines the enumerations and constants shared across the app, together with the name tables that
 * turn their values into text. Each enum has a matching EnumTraits specialisation below the class,
 * holding value and name pairs. The two are kept in step by hand: a member added, renumbered or
 * renamed must be changed in both places.
 */
#pragma once

#include "Engine/Core/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace App::Core::Const {

// App-wide enumerations and constants. The numbers are binding: views index arrays with them and
// the preference store keeps them.
class Define {
public:
    // GameController stores each status it receives but acts only on PlayStart, Clear, GameOver
    // and Retry.
    enum class kInGameStatus : std::int32_t {
        Title = 0,
        PlayStart = 1,
        Playing = 2,
        CantTouchPlaying = 3,
        WillClear = 4,
        Clear = 5,
        WillGameOver = 6,
        GameOver = 7,
        Retry = 8,
        Rewind = 9,
    };

    // The value is the sound manager's effect index.
    enum class kSe : std::int32_t {
        // Negative, so it can never be a valid effect index.
        None = -1,
        Clear = 0,
        BoyDead = 1,
        Eat = 2,
        Stab = 3,
        Explosion = 4,
        Coin = 5
    };

    enum class kAcquiredSkinTiming : std::int32_t { SkinList = 0, StagePlay = 1 };
    // END is spelt "__END__" in text (EnumTraits, preference keys); that spelling is reserved in C++.
    enum class kSkinBody : std::int32_t {
        // A declared member as well, so its key name is "none" and causes no error line.
        None = -1,
        Player = 0,
        Handle = 1,
        Line = 2,
        Particle = 3,
        Flag = 4,
        // One past the last real body, which makes it the number of bodies from Player to Flag; a
        // new body goes before it and moves it up.
        END = 5
    };
    enum class kSkinStatus : std::int32_t { Lock = 0, CanUnlock = 1, Unlock = 2 };
    enum class kSkinSubType : std::int32_t { Normal = 0, Special = 1, Vip = 2 };
    enum class kSkinLockType : std::int32_t { None = 0, Reward = 1, Coin = 2, StageProgress = 3 };

    // Credited by GameController for each clear, and passed to the result screen as the claimable
    // amount.
    static constexpr std::int32_t ClearCoin = 10;
    static constexpr std::string_view LineColor = "#FF49D2";

    // The member's name in lower case ("player", "__end__"), as the preference keys spell it; empty,
    // with an error line, for an undeclared value.
    static std::string SkinBodyKeyName(kSkinBody body);
};

} // namespace App::Core::Const

// The specialisations stand outside the class because they belong to the Engine namespace, and
// must come before any use of the traits for these enums. The array size is written out: too many
// entries fail to compile, while too few leave default entries at the end.
template <> struct Engine::EnumTraits<App::Core::Const::Define::kInGameStatus> {
    static constexpr std::array<EnumEntry, 10> Entries{{{0, "Title"},
                                                        {1, "PlayStart"},
                                                        {2, "Playing"},
                                                        {3, "CantTouchPlaying"},
                                                        {4, "WillClear"},
                                                        {5, "Clear"},
                                                        {6, "WillGameOver"},
                                                        {7, "GameOver"},
                                                        {8, "Retry"},
                                                        {9, "Rewind"}}};
};
template <> struct Engine::EnumTraits<App::Core::Const::Define::kSe> {
    static constexpr std::array<EnumEntry, 7> Entries{
        {{-1, "None"}, {0, "Clear"}, {1, "BoyDead"}, {2, "Eat"}, {3, "Stab"}, {4, "Explosion"}, {5, "Coin"}}};
};
template <> struct Engine::EnumTraits<App::Core::Const::Define::kAcquiredSkinTiming> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "SkinList"}, {1, "StagePlay"}}};
};
template <> struct Engine::EnumTraits<App::Core::Const::Define::kSkinBody> {
    // The table starts at -1, so an entry's position is not its value: Player has value 0 but
    // position 1.
    static constexpr std::array<EnumEntry, 7> Entries{{{-1, "None"},
                                                       {0, "Player"},
                                                       {1, "Handle"},
                                                       {2, "Line"},
                                                       {3, "Particle"},
                                                       {4, "Flag"},
                                                       {5, "__END__"}}};
};
template <> struct Engine::EnumTraits<App::Core::Const::Define::kSkinStatus> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Lock"}, {1, "CanUnlock"}, {2, "Unlock"}}};
};
template <> struct Engine::EnumTraits<App::Core::Const::Define::kSkinSubType> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Normal"}, {1, "Special"}, {2, "Vip"}}};
};
template <> struct Engine::EnumTraits<App::Core::Const::Define::kSkinLockType> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "None"}, {1, "Reward"}, {2, "Coin"}, {3, "StageProgress"}}};
};

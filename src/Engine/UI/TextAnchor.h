/*
 * Pairs the anchors text can take in its rectangle with a table of their numbers and names.
 */
#pragma once

#include "Engine/Core/EnumTraits.h"

#include <array>

namespace Engine::UI {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

} // namespace Engine::UI

namespace Engine {
template <> struct EnumTraits<UI::TextAnchor> {
    // The numbers are written by hand and must equal the enumerators' values, which count up from
    // 0 in declaration order: MiddleCenter comes fifth, so it is 4. A new anchor needs an entry
    // here and a larger array size.
    static constexpr std::array<EnumEntry, 9> Entries{{{0, "UpperLeft"},
                                                       {1, "UpperCenter"},
                                                       {2, "UpperRight"},
                                                       {3, "MiddleLeft"},
                                                       {4, "MiddleCenter"},
                                                       {5, "MiddleRight"},
                                                       {6, "LowerLeft"},
                                                       {7, "LowerCenter"},
                                                       {8, "LowerRight"}}};
};
} // namespace Engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace Engine::Detail {

// dynamic_cast, remembered. Look-ups cast every component they pass, and libstdc++ answers a miss
// by comparing type names. The answer depends only on the object's most-derived type and on where
// the source sits in it (which also fixes the pointer offset), so it is kept per (type, place) in a
// small two-way table for each target type; a type that finds no room asks dynamic_cast again.
template <class To, class From> To* CachedCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<To, From>) {
        return from;
    } else {
        if (!from) return nullptr;
        struct Slot {
            const std::type_info* type;
            std::int32_t top;   // offset of the source within its most-derived object
            std::int32_t delta; // offset from the source to the answer, kNone for none
        };
        constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
        constexpr unsigned kSetBits = 5;
        static thread_local Slot slots[std::size_t{2} << kSetBits] = {};

        const std::type_info* type = &typeid(*from);
        const auto self = reinterpret_cast<std::intptr_t>(from);
        const std::intptr_t top = self - reinterpret_cast<std::intptr_t>(dynamic_cast<const void*>(from));
        Slot* set =
            slots + 2 * ((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits));
        for (int way = 0; way < 2; ++way)
            if (set[way].type == type && set[way].top == top)
                return set[way].delta == kNone ? nullptr : reinterpret_cast<To*>(self + set[way].delta);

        To* to = dynamic_cast<To*>(from);
        const std::intptr_t delta = to ? reinterpret_cast<std::intptr_t>(to) - self : kNone;
        constexpr std::intptr_t kLow = std::numeric_limits<std::int32_t>::min() + 1;
        constexpr std::intptr_t kHigh = std::numeric_limits<std::int32_t>::max();
        if (top >= kLow && top <= kHigh && (!to || (delta >= kLow && delta <= kHigh))) {
            // The newest goes first; the one it displaces takes the second way.
            set[1] = set[0];
            set[0] = {type, static_cast<std::int32_t>(top), static_cast<std::int32_t>(delta)};
        }
        return to;
    }
}

} // namespace Engine::Detail

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Engine {

struct EnumEntry {
    std::int32_t value;
    std::string_view name;
};

// The declared values of an enumeration, in declaration order. Specialise for each enumeration the
// game names by text or iterates:
//   template <> struct EnumTraits<kFoo> {
//       static constexpr std::array<EnumEntry, 2> Entries{{{0, "A"}, {1, "B"}}};
//   };
template <class E> struct EnumTraits;

template <class E, class = void> struct HasEnumTraits : std::false_type {};
template <class E> struct HasEnumTraits<E, std::void_t<decltype(EnumTraits<E>::Entries)>> : std::true_type {};

template <class E> constexpr std::span<const EnumEntry> EnumEntries() {
    if constexpr (HasEnumTraits<E>::value) {
        return std::span<const EnumEntry>(EnumTraits<E>::Entries.data(), EnumTraits<E>::Entries.size());
    } else {
        return {};
    }
}

template <class E> constexpr std::string_view EnumName(E value) {
    for (const auto& e : EnumEntries<E>())
        if (e.value == static_cast<std::int32_t>(value)) return e.name;
    return {};
}

template <class E> constexpr std::optional<E> EnumParse(std::string_view name) {
    for (const auto& e : EnumEntries<E>())
        if (e.name == name) return static_cast<E>(e.value);
    return std::nullopt;
}

template <class E> constexpr bool EnumIsDeclared(std::int32_t value) {
    for (const auto& e : EnumEntries<E>())
        if (e.value == value) return true;
    return false;
}

} // namespace Engine

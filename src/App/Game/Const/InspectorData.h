#pragma once

#include "Engine/Core/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace App::Game::Const {

// The tag and layer names that scene objects carry in content.
class InspectorData {
public:
    class Tag {
    public:
        static constexpr std::string_view Line = "Line";
        static constexpr std::string_view Trap = "Trap";
        static constexpr std::string_view Item = "Item";
        static constexpr std::string_view Player = "Player";
        static constexpr std::string_view Touchable = "Touchable";
        static constexpr std::string_view Ground = "Ground";
    };

    class Layer {
    public:
        // Each member's name is also the name of an engine layer (content/ProjectSettings.json).
        enum class kLayer : std::int32_t { Default = 0, Touchable = 1 };

        // 1 << (the engine's index of the layer named like the member, mod 32): an unknown name
        // (index -1) gives bit 31.
        static std::uint32_t GetBitLayer(kLayer layer);
        static std::uint32_t BitTouchable() { return GetBitLayer(kLayer::Touchable); }
    };
};

} // namespace App::Game::Const

template <> struct Engine::EnumTraits<App::Game::Const::InspectorData::Layer::kLayer> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Default"}, {1, "Touchable"}}};
};

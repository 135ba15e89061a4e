#pragma once

#include <cstdint>

namespace HapticPlugin {

// "Midium" is the name the game's callers use.
enum class ImpactFeedback : std::int32_t { Light = 0, Midium = 1, Heavy = 2 };

} // namespace HapticPlugin

#pragma once

#include "Engine/Math/Color.h"

#include <string_view>

namespace LoomLib::Helper {

class ColorHelper {
public:
    // "#RGB", "#RRGGBB" or "#RRGGBBAA". Anything else logs an error and gives opaque white.
    static Engine::Color HexColor(std::string_view hexColorWithSharp);
};

} // namespace LoomLib::Helper

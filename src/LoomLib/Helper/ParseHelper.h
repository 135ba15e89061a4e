#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace LoomLib::Helper {

// The strict text forms that tuning values are read in.
class ParseHelper {
public:
    // Optional white space, an optional sign, decimal digits, optional white space, within the
    // signed 32-bit range. Fractions, exponents, words, empty text and overflow give nothing.
    static std::optional<std::int32_t> TryParseInt(std::string_view text);
    // "true" or "false" in any letter case, with optional surrounding white space.
    static std::optional<bool> TryParseBool(std::string_view text);
};

} // namespace LoomLib::Helper

/*
 * Reads an integer or a boolean by accepting the whole trimmed text or nothing, so a caller can
 * tell a bad value from a real 0 or false. Both parsers share the same trimming.
 */
#include "LoomLib/Helper/ParseHelper.h"

#include <cctype>
#include <limits>

namespace LoomLib::Helper {

namespace {
// Tab through carriage return are tested by value, so the locale plays no part.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}
// Only `text` is lowered, so `word` must already be in lower case.
bool EqualsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}
} // namespace

std::optional<std::int32_t> ParseHelper::TryParseInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated as a magnitude so that the most negative value fits.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is. "2147483648" fails on its last digit, while "-2147483648" passes because its limit
        // is one higher.
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<bool> ParseHelper::TryParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsNoCase(text, "true")) return true;
    if (EqualsNoCase(text, "false")) return false;
    return std::nullopt;
}

} // namespace LoomLib::Helper

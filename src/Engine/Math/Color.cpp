/*
 * Turns hex colour text into float channels, blends colours and compares them with a tolerance;
 * parsing does no gamma conversion and answers bad text with an empty optional.
 */
#include "Engine/Math/Color.h"

#include "Engine/Math/Mathf.h"

#include <cmath>

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Alpha stays at this 1 when the text has only three channels.
    float ch[4] = {1, 1, 1, 1};
    if (text.size() == 3 || text.size() == 4) {
        for (size_t i = 0; i < text.size(); ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 doubles the digit: '8' gives 8 * 17 = 136, the same as "88", and
            // 'f' gives 255.
            ch[i] = static_cast<float>(d * 17) / 255.0f;
        }
    } else if (text.size() == 6 || text.size() == 8) {
        for (size_t i = 0; i < text.size(); i += 2) {
            int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else {
        return std::nullopt;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Color::operator==(const Color& o) const {
    // The tolerance is far below one 8-bit step (1/255, about 0.0039). A NaN channel makes the
    // colours unequal.
    return std::fabs(r - o.r) < 1e-4f && std::fabs(g - o.g) < 1e-4f && std::fabs(b - o.b) < 1e-4f &&
           std::fabs(a - o.a) < 1e-4f;
}

} // namespace Engine

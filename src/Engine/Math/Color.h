/*
 * Holds a colour as four floats with channel-by-channel arithmetic; none of the operators clamps,
 * so sums and products can leave [0, 1].
 */
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Linear RGBA in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }

    // "#RGB", "#RRGGBB" or "#RRGGBBAA" (the number sign is optional); nothing on anything else.
    static std::optional<Color> ParseHtml(std::string_view text);
    static Color Lerp(Color a, Color b, float t);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the rest: opaque red times 0.5 is {0.5, 0, 0, 0.5}. Follow with
    // WithAlpha where the opacity must stay.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }

    // Equality within a tolerance does not chain: a == b and b == c can hold while a != c.
    bool operator==(const Color& o) const;
    bool operator!=(const Color& o) const { return !(*this == o); }
};

} // namespace Engine

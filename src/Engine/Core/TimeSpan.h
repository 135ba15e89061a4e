/*
 * Keeps a duration as one signed tick count and derives every component, total and comparison from
 * it. Doubles come in through FromUnits, which rounds and clamps them, while sums and differences
 * go through the two saturating helpers. Whole components drop the remainder; the totals keep it
 * as a fraction.
 */
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace Engine {

// A signed length of time in 100-ns ticks. Arithmetic and the From... factories saturate at the
// int64 range instead of overflowing; a NaN becomes zero.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }
    static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }

    constexpr int64_t Ticks() const { return _ticks; }

    // Whole components; each carries the sign of the span (-1.5 h has Hours() -1, Minutes() -30).
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // The remainder leaves out what the larger unit already counts: 25.5 hours reads as Days() 1,
    // Hours() 1, Minutes() 30.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // Above 2^53 ticks, about 28.5 years, a double cannot hold every tick count, so long totals
    // are rounded.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(SaturatingAdd(_ticks, o._ticks)); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(SaturatingSub(_ticks, o._ticks)); }
    // The minimum has no positive counterpart; subtracting it from zero saturates to the maximum
    // where a plain minus would overflow.
    constexpr TimeSpan operator-() const { return TimeSpan(SaturatingSub(0, _ticks)); }
    constexpr TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    constexpr TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }

    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    static constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
        int64_t r = 0;
        if (!__builtin_add_overflow(a, b, &r)) return r;
        // A sum overflows only when both operands have the same sign, so b alone tells which end
        // was passed: max + 1 stays max.
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    static constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
        int64_t r = 0;
        if (!__builtin_sub_overflow(a, b, &r)) return r;
        // A difference overflows only when the signs differ, so a negative b means the top was
        // passed: 0 - min gives max.
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }

private:
    // Rounds to the nearest tick so that e.g. FromSeconds(0.1) is exactly one million ticks.
    static TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
        double ticks = std::round(value * static_cast<double>(ticksPerUnit));
        // Comes before the range checks because NaN fails both comparisons and would reach the
        // integer cast, which is undefined for it.
        if (std::isnan(ticks)) return Zero();
        // 2^63 is exactly representable; anything at or beyond it saturates.
        constexpr double limit = 9223372036854775808.0;
        if (ticks >= limit) return TimeSpan(std::numeric_limits<int64_t>::max());
        // Strictly less, since -2^63 is itself a valid tick count. Infinities are caught by these
        // two checks.
        if (ticks < -limit) return TimeSpan(std::numeric_limits<int64_t>::min());
        return TimeSpan(static_cast<int64_t>(ticks));
    }

    int64_t _ticks = 0;
};

} // namespace Engine

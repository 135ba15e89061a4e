#pragma once

#include "Engine/Core/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A date and time of the proleptic Gregorian calendar as 100-ns ticks since 0001-01-01 00:00:00,
// from 0001-01-01 to 9999-12-31 23:59:59.9999999. Nothing here throws: ticks and arithmetic
// results outside that range are clamped to MinValue()/MaxValue(); calendar fields out of range
// are clamped one by one (a day of 31 in April becomes 30) with an error log line.
// Comparisons look at the ticks only, not the kind.
class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();
    static DateTime UtcNow();
    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    // Unspecified counts as local time here and as universal time in ToLocalTime, so that a value
    // of unknown origin converts either way; the zone rules are those of the process (TZ).
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    Engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    DateTime Add(TimeSpan span) const;
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    // The day is cut to the length of the target month (Jan 31 + 1 month is Feb 28 or 29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

    // 0 for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    // "yyyy/MM/dd HH:mm:ss".
    std::string ToString() const;

    // "yyyy-MM-dd" or "yyyy/MM/dd", optionally followed by a space or 'T' and "HH:mm[:ss[.fffffff]]".
    // A trailing "Z" or "+hh:mm" / "-hh:mm" gives a UTC value; without one the kind is Unspecified.
    // Surrounding whitespace is ignored. Anything else, or a field out of range (2021-02-30, 24:00),
    // gives nothing.
    static std::optional<DateTime> TryParse(std::string_view text);

private:
    DateTime AddMonthsWide(int64_t months) const;

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Engine

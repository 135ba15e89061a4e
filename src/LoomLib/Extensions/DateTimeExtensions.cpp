/*
 * Derives month bounds, date or time parts, day changes and Unix time from an engine date. The
 * methods hold no state and return new values.
 */
#include "LoomLib/Extensions/DateTimeExtensions.h"

namespace LoomLib::Extensions {

using Engine::DateTime;

int DateTimeExtensions::DaysInMonth(const DateTime& dt) {
    return DateTime::DaysInMonth(dt.Year(), dt.Month());
}

DateTime DateTimeExtensions::BeginOfMonth(const DateTime& dt) {
    // Steps back by the days already passed: from the 17th it adds -16 days.
    return dt.AddDays(-(dt.Day() - 1));
}

DateTime DateTimeExtensions::EndOfMonth(const DateTime& dt) {
    // The last day follows the month's length, so February 2024 gives the 29th.
    return DateTime(dt.Year(), dt.Month(), DaysInMonth(dt), dt.Kind());
}

DateTime DateTimeExtensions::StripTime(const DateTime& dt) {
    return dt.Date();
}

DateTime DateTimeExtensions::StripDate(const DateTime& dt, std::optional<DateTime> base_date) {
    const DateTime base = base_date.value_or(DateTime::MinValue());
    return DateTime(base.Year(), base.Month(), base.Day(), dt.Hour(), dt.Minute(), dt.Second(), base.Kind());
}

// The largest result, 86,399,999 just before midnight, fits an int.
int DateTimeExtensions::GetMillSecond(const DateTime& dt) {
    return dt.Hour() * 3'600'000 + dt.Minute() * 60'000 + dt.Second() * 1'000 + dt.Millisecond();
}

bool DateTimeExtensions::IsChangeDate(const DateTime& dt, const DateTime& targetDate) {
    // Year and month are compared too, since the same day number recurs in other months.
    return dt.Year() != targetDate.Year() || dt.Month() != targetDate.Month() || dt.Day() != targetDate.Day();
}

std::int64_t DateTimeExtensions::GetUnixTime(const DateTime& dt) {
    // Integer division truncates toward zero, also before the epoch.
    return (dt.ToUniversalTime() - UNIX_EPOCH).Ticks() / Engine::TimeSpan::TicksPerSecond;
}

} // namespace LoomLib::Extensions

/*
 * Converts between calendar fields, text and a count of 100-ns ticks, and does date arithmetic on
 * that count. The constructors and TryParse go from fields to ticks through DateToTicks and
 * TimeToTicks; the date getters, AddMonthsWide and ToString go back through SplitDate, while the
 * time getters divide the ticks directly. Constructors clamp bad fields and log them, whereas
 * TryParse refuses them. Conversions between local and universal time ask the process's zone rules
 * for the offset at the instant concerned.
 */
#include "Engine/Core/DateTime.h"

#include "Engine/Core/Debug.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {

namespace {

// 400 * 365 days plus 97 leap days; a century has 24 leap days unless its last year divides by
// 400.
constexpr int64_t DaysPer400Years = 146'097;
constexpr int64_t DaysPer100Years = 36'524;
constexpr int64_t DaysPer4Years = 1'461;
// Entry m holds the days before month m + 1, so entry 12 is the length of the year. It ends the
// month search in SplitDate and lets DaysInMonth subtract for December too.
constexpr int CumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int64_t ClampTicks(int64_t ticks) {
    return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks);
}

// Fields must already be valid.
int64_t DateToTicks(int year, int month, int day) {
    const int* cumulative = CumulativeDays[DateTime::IsLeapYear(year) ? 1 : 0];
    int64_t y = year - 1;
    // Whole years before this one, plus their leap days, plus the days already past in this year.
    // For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162 days, which is UnixEpochTicks once
    // multiplied by the ticks of a day.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + cumulative[month - 1] + day - 1;
    return days * TimeSpan::TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

struct DateParts {
    int year;
    int month;
    int day;
    int dayOfYear;
};

DateParts SplitDate(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    int64_t y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    // The last day of a 400-year cycle would give 4 here; it belongs to the fourth century.
    int64_t y100 = std::min<int64_t>(n / DaysPer100Years, 3);
    n -= y100 * DaysPer100Years;
    int64_t y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    // The last day of a leap year leaves n = 1460, and 1460 / 365 would give a fifth year. Capped
    // at 3, it leaves n = 365, which is day 366 of the fourth year.
    int64_t y1 = std::min<int64_t>(n / 365, 3);
    n -= y1 * 365;
    DateParts parts{};
    parts.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    parts.dayOfYear = static_cast<int>(n + 1);
    const int* cumulative = CumulativeDays[DateTime::IsLeapYear(parts.year) ? 1 : 0];
    int month = 1;
    // Ends by entry 12 at the latest, as n is below the year's length. With n = 59, a common year
    // gives March 1 and a leap year February 29.
    while (n >= cumulative[month])
        ++month;
    parts.month = month;
    parts.day = static_cast<int>(n - cumulative[month - 1] + 1);
    return parts;
}

int ClampField(int value, int low, int high, bool& clamped) {
    if (value >= low && value <= high) return value;
    clamped = true;
    return std::clamp(value, low, high);
}

int64_t FieldsToTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    bool clamped = false;
    int y = ClampField(year, 1, 9999, clamped);
    int mo = ClampField(month, 1, 12, clamped);
    // Needs the clamped year and month: DaysInMonth gives 0 for bad ones, and the range 1..0 would
    // be invalid for std::clamp.
    int d = ClampField(day, 1, DateTime::DaysInMonth(y, mo), clamped);
    int h = ClampField(hour, 0, 23, clamped);
    int mi = ClampField(minute, 0, 59, clamped);
    int s = ClampField(second, 0, 59, clamped);
    int ms = ClampField(millisecond, 0, 999, clamped);
    // One line per call, showing the fields as passed in, however many were clamped.
    if (clamped) {
        char text[160];
        std::snprintf(text, sizeof text, "DateTime: fields %d-%d-%d %d:%d:%d.%d out of range, clamped", year,
                      month, day, hour, minute, second, millisecond);
        Debug::LogError(text);
    }
    return DateToTicks(y, mo, d) + TimeToTicks(h, mi, s, ms);
}

// Rounds down where C++ division rounds toward zero: FloorDiv(-1, 10) is -1, not 0. Instants
// before 1970 and month counts below zero depend on this.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Offset of local time from UTC at the given UTC instant, by the process's zone rules.
int64_t LocalOffsetTicks(int64_t utcTicks) {
    // Picks up a TZ changed since the last call; localtime_r alone need not.
    tzset();
    time_t seconds =
        static_cast<time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm local{};
    // When the instant cannot be converted, local time is taken to equal UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

// A small cursor for TryParse.
struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    // The '\0' at the end lets callers compare the next character without a bounds check.
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Accept(char c) {
        if (AtEnd() || text[pos] != c) return false;
        ++pos;
        return true;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Reads minDigits..maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value) {
        int count = 0;
        value = 0;
        while (count < maxDigits && !AtEnd() && IsDigit(text[pos])) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        // Digits already read stay consumed on failure, so a caller must give up rather than try
        // another form. Digits beyond maxDigits are left for the next step, which then usually
        // fails on them.
        return count >= minDigits;
    }
};

std::string_view Trim(std::string_view s) {
    constexpr std::string_view space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

} // namespace

// Clamping here keeps _ticks from going negative, so the divisions and remainders in the getters
// need no care for sign.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ClampTicks(ticks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(FieldsToTicks(year, month, day, 0, 0, 0, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(FieldsToTicks(year, month, day, hour, minute, second, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _ticks(FieldsToTicks(year, month, day, hour, minute, second, millisecond)), _kind(kind) {}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    // The system clock counts from 1970 and a tick is 100 ns, hence the division and the epoch
    // added below.
    int64_t sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return DateTime(UnixEpochTicks + sinceEpoch, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(TimeSpan::SaturatingAdd(_ticks, LocalOffsetTicks(_ticks)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset depends on the instant we are looking for: guess with the local ticks, then
    // correct once with the offset in force at the guess (enough across a DST change).
    int64_t guess = _ticks - LocalOffsetTicks(_ticks);
    // The guess may fall below MinTicks near the start of the range; the offset look-up floors
    // negative values and the constructor clamps the result.
    return DateTime(_ticks - LocalOffsetTicks(guess), DateTimeKind::Utc);
}

int DateTime::Year() const {
    return SplitDate(_ticks).year;
}
int DateTime::Month() const {
    return SplitDate(_ticks).month;
}
int DateTime::Day() const {
    return SplitDate(_ticks).day;
}
int DateTime::DayOfYear() const {
    return SplitDate(_ticks).dayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
}

Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(_ticks % TimeSpan::TicksPerDay);
}

DateTime DateTime::Add(TimeSpan span) const {
    return DateTime(TimeSpan::SaturatingAdd(_ticks, span.Ticks()), _kind);
}

DateTime DateTime::AddMonths(int months) const {
    return AddMonthsWide(months);
}
DateTime DateTime::AddYears(int years) const {
    // Widened before multiplying, since a large number of years times 12 would overflow an int.
    return AddMonthsWide(static_cast<int64_t>(years) * 12);
}

DateTime DateTime::AddMonthsWide(int64_t months) const {
    DateParts parts = SplitDate(_ticks);
    // Counts months from year 0 with January as 0, so carrying across years is plain division.
    // 2021-01-31 plus 1 month gives 24253, that is year 2021, remainder 1: February, with the day
    // cut to 28. Minus 1 month gives 24251, December 2020.
    int64_t index = static_cast<int64_t>(parts.year) * 12 + (parts.month - 1) + months;
    int64_t year = FloorDiv(index, 12);
    // Past either end the result is the limit itself, and the time of day is not kept.
    if (year < 1) return DateTime(MinTicks, _kind);
    if (year > 9999) return DateTime(MaxTicks, _kind);
    int month = static_cast<int>(index - year * 12) + 1;
    int day = std::min(parts.day, DaysInMonth(static_cast<int>(year), month));
    return DateTime(DateToTicks(static_cast<int>(year), month, day) + _ticks % TimeSpan::TicksPerDay, _kind);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    // TryParse relies on this 0 to recognise a bad month or year.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int* cumulative = CumulativeDays[IsLeapYear(year) ? 1 : 0];
    return cumulative[month] - cumulative[month - 1];
}

std::string DateTime::ToString() const {
    DateParts parts = SplitDate(_ticks);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                  Hour(), Minute(), Second());
    return text;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    Reader in{Trim(text)};
    int year = 0, month = 0, day = 0;
    if (!in.Number(4, 4, year)) return std::nullopt;
    char separator = in.Peek();
    if (separator != '-' && separator != '/') return std::nullopt;
    in.Accept(separator);
    // The second separator must match the first, so 2021-02/03 is refused.
    if (!in.Number(1, 2, month) || !in.Accept(separator) || !in.Number(1, 2, day)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    int64_t offset = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    // A date alone means midnight with kind Unspecified.
    if (!in.AtEnd()) {
        if (!in.Accept(' ') && !in.Accept('T')) return std::nullopt;
        if (!in.Number(1, 2, hour) || !in.Accept(':') || !in.Number(1, 2, minute)) return std::nullopt;
        if (in.Accept(':') && !in.Number(1, 2, second)) return std::nullopt;
        if (in.Accept('.')) {
            // Up to seven digits are ticks; further digits are below a tick and ignored.
            int digits = 0;
            while (!in.AtEnd() && Reader::IsDigit(in.Peek())) {
                if (digits < 7) fraction = fraction * 10 + (in.Peek() - '0');
                ++digits;
                ++in.pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction up to ticks: ".5" reads as 5 and becomes 5000000, half a
            // second.
            for (int i = digits; i < 7; ++i)
                fraction *= 10;
        }
        if (in.Accept('Z')) {
            kind = DateTimeKind::Utc;
        } else if (in.Peek() == '+' || in.Peek() == '-') {
            int sign = in.Peek() == '+' ? 1 : -1;
            ++in.pos;
            int offsetHours = 0, offsetMinutes = 0;
            if (!in.Number(2, 2, offsetHours)) return std::nullopt;
            // The colon is optional, so +0530 and +05:30 mean the same.
            in.Accept(':');
            if (!in.Number(2, 2, offsetMinutes)) return std::nullopt;
            if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
            offset = sign * (offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute);
            kind = DateTimeKind::Utc;
        }
        if (!in.AtEnd()) return std::nullopt;
    }

    // Must come before DateToTicks, which uses the month as a table index unchecked.
    if (DaysInMonth(year, month) == 0 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // The offset is how far the written time is ahead of UTC, so it is subtracted: 12:00+02:00
    // becomes 10:00 UTC.
    int64_t ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0) + fraction - offset;
    // An offset can push a valid date out of range, as in 0001-01-01 00:00+01:00. Checked here
    // because the constructor would clamp it silently.
    if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, kind);
}

} // namespace Engine

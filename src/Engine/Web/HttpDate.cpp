/*
 * Reads an HTTP date by trying its three layouts in turn, each with a fresh Reader over the same
 * trimmed text. The first layout that matches to the last character decides: Make checks its
 * fields and weekday, and a bad value gives nothing without trying the next layout. Month and
 * weekday names must match exactly, case included.
 */
#include "Engine/Web/HttpDate.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

// Positions matter: Make compares the index with DayOfWeek as a number, so both day tables must
// keep this order, with Sunday at 0.
constexpr std::array<std::string_view, 7> kShortDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A small cursor over the text; every reader consumes only on success.
struct Reader {
    std::string_view rest;

    bool Literal(std::string_view word) {
        if (!rest.starts_with(word)) return false;
        rest.remove_prefix(word.size());
        return true;
    }
    // Exactly `digits` decimal digits.
    bool Number(int digits, int& out) {
        if (rest.size() < static_cast<std::size_t>(digits)) return false;
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
            value = value * 10 + (rest[i] - '0');
        }
        // Reached only when every digit is good, so a failed read leaves rest and out untouched.
        rest.remove_prefix(digits);
        out = value;
        return true;
    }
    template <std::size_t N> bool Name(const std::array<std::string_view, N>& names, int& index) {
        for (std::size_t i = 0; i < N; ++i)
            if (Literal(names[i])) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    // Stops at the first mismatch with the earlier parts already consumed, so a Reader that failed
    // here is given up.
    bool Time(int& hour, int& minute, int& second) {
        return Number(2, hour) && Literal(":") && Number(2, minute) && Literal(":") && Number(2, second);
    }
};

std::optional<DateTime> Make(int weekday, int year, int month, int day, int hour, int minute, int second) {
    // The order of the tests matters: DaysInMonth is asked only about a year and month already in
    // range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    DateTime value(year, month, day, hour, minute, second, DateTimeKind::Utc);
    // 06 Nov 1994 was a Sunday, so "Mon" with that date gives nothing.
    if (static_cast<int>(value.DayOfWeek()) != weekday) return std::nullopt;
    return value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<DateTime> HttpDate::TryParse(std::string_view text) {
    const std::string_view input = Trim(text);
    int weekday = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;

    // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT".
    Reader imf{input};
    // A long day name fails here: "Sun" matches the start of "Sunday", then the comma is not
    // found. Name counts from 0, so "Nov" is 10 and Make gets 11.
    if (imf.Name(kShortDays, weekday) && imf.Literal(", ") && imf.Number(2, day) && imf.Literal(" ") &&
        imf.Name(kMonths, month) && imf.Literal(" ") && imf.Number(4, year) && imf.Literal(" ") &&
        imf.Time(hour, minute, second) && imf.Literal(" GMT") && imf.rest.empty())
        return Make(weekday, year, month + 1, day, hour, minute, second);

    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"; two-digit years from 70 are of the 1900s.
    Reader rfc850{input};
    // The year is widened before Make checks the weekday: 94 becomes 1994 and 69 becomes 2069.
    if (rfc850.Name(kLongDays, weekday) && rfc850.Literal(", ") && rfc850.Number(2, day) &&
        rfc850.Literal("-") && rfc850.Name(kMonths, month) && rfc850.Literal("-") && rfc850.Number(2, year) &&
        rfc850.Literal(" ") && rfc850.Time(hour, minute, second) && rfc850.Literal(" GMT") &&
        rfc850.rest.empty())
        return Make(weekday, year < 70 ? 2000 + year : 1900 + year, month + 1, day, hour, minute, second);

    // asctime: "Sun Nov  6 08:49:37 1994" (a one-digit day is padded with a space).
    Reader asc{input};
    // After the month and one space, a second space means a single digit follows; in "Nov 16"
    // there is none, and two digits are read.
    if (asc.Name(kShortDays, weekday) && asc.Literal(" ") && asc.Name(kMonths, month) && asc.Literal(" ") &&
        (asc.Literal(" ") ? asc.Number(1, day) : asc.Number(2, day)) && asc.Literal(" ") &&
        asc.Time(hour, minute, second) && asc.Literal(" ") && asc.Number(4, year) && asc.rest.empty())
        return Make(weekday, year, month + 1, day, hour, minute, second);

    return std::nullopt;
}

} // namespace Engine

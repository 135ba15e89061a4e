/*
 * Checks the date type against known tick counts, calendar rules, arithmetic limits, text parsing
 * and time zone conversion. A tick is a hundred nanoseconds counted from the start of year 1, and
 * most expectations come down to comparing ticks. Because comparison ignores the kind of a date,
 * tests that care about Utc, Local or Unspecified check it separately. The zone tests change the
 * TZ variable of the whole process and put it back afterwards.
 */
#include "Engine/Core/DateTime.h"

#include "Engine/Core/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Fields {
    int year, month, day, hour, minute, second, millisecond;
};

// Compares field by field, so a failure shows which part of the date went wrong.
void ExpectFields(const DateTime& t, Fields f) {
    EXPECT_EQ(t.Year(), f.year);
    EXPECT_EQ(t.Month(), f.month);
    EXPECT_EQ(t.Day(), f.day);
    EXPECT_EQ(t.Hour(), f.hour);
    EXPECT_EQ(t.Minute(), f.minute);
    EXPECT_EQ(t.Second(), f.second);
    EXPECT_EQ(t.Millisecond(), f.millisecond);
}

// Collects the error lines written while it lives.
class ErrorCapture {
public:
    ErrorCapture() {
        // The sink that was active is kept for the destructor. The lambda holds this object's
        // address, so the sink must not outlive it.
        _previous = Debug::SetSink([this](LogType type, std::string_view line) {
            if (type == LogType::Error) lines.emplace_back(line);
        });
    }
    // Puts the earlier sink back before the captured lines are destroyed; otherwise the next log
    // line would be written into a dead object.
    ~ErrorCapture() { Debug::SetSink(_previous); }
    std::vector<std::string> lines;

private:
    Debug::Sink _previous;
};

} // namespace

TEST(DateTime, TicksOfKnownDates) {
    // Each row is checked both ways: the fields must give the ticks, and the ticks must give back
    // the fields. The rows include the first day of the range, the last millisecond of it, a leap
    // day in a century year and the last day of a leap year.
    struct Case {
        Fields fields;
        int64_t ticks;
    } const cases[] = {
        {{2021, 4, 1, 0, 0, 0, 0}, 637528320000000000},
        {{1970, 1, 1, 0, 0, 0, 0}, DateTime::UnixEpochTicks},
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{2000, 2, 29, 12, 34, 56, 789}, 630874244967890000},
        {{1600, 12, 31, 0, 0, 0, 0}, 504910368000000000},
        {{9999, 12, 31, 23, 59, 59, 999}, 3155378975999990000},
    };
    for (const Case& c : cases) {
        const Fields& f = c.fields;
        SCOPED_TRACE(c.ticks);
        DateTime t(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
        EXPECT_EQ(t.Ticks(), c.ticks);
        ExpectFields(DateTime(c.ticks), f);
    }
    EXPECT_EQ(DateTime(2021, 4, 1, 12, 0, 0).Ticks(), 637528320000000000 + 12 * TimeSpan::TicksPerHour);
}

TEST(DateTime, EveryDayAcrossCenturiesSplitsAndJoinsBack) {
    // Walks day by day over four centuries, through leap and non-leap century years.
    DateTime day(1599, 12, 25);
    // A second calendar is kept by hand next to the date under test, so an error in splitting
    // ticks into fields cannot cancel itself out.
    int year = 1599, month = 12, date = 25, dayOfYear = day.DayOfYear();
    while (day.Year() < 2401) {
        ASSERT_EQ(day.Year(), year);
        ASSERT_EQ(day.Month(), month);
        ASSERT_EQ(day.Day(), date) << year << "-" << month;
        ASSERT_EQ(day.DayOfYear(), dayOfYear);
        ASSERT_EQ(DateTime(year, month, date).Ticks(), day.Ticks());
        // The date moves by one day of ticks, while the counters below move by the calendar's
        // rules; the checks at the top of the next round compare the two.
        day = day.AddDays(1);
        ++dayOfYear;
        // The month ends where DaysInMonth says, so a wrong length there would also make the two
        // calendars drift apart.
        if (++date > DateTime::DaysInMonth(year, month)) {
            date = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = 1;
            }
        }
    }
}

TEST(DateTime, CalendarHelpers) {
    EXPECT_EQ(DateTime(2021, 4, 1).DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2000, 1, 1).DayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(DateTime(2024, 3, 3).DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
    // In a leap year March 1 is day 31 + 29 + 1 = 61.
    EXPECT_EQ(DateTime(2024, 3, 1).DayOfYear(), 61);

    // The last four rows hold a month or year outside the calendar and must give 0 days rather
    // than fail.
    struct Case {
        int year, month, days;
    } const months[] = {{2024, 2, 29},  {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2021, 4, 30},
                        {2021, 12, 31}, {2021, 0, 0},  {2021, 13, 0}, {0, 1, 0},     {10000, 1, 0}};
    for (const Case& c : months)
        EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));

    DateTime t(2021, 4, 1, 13, 45, 30, 250, DateTimeKind::Local);
    EXPECT_EQ(t.Date(), DateTime(2021, 4, 1));
    // The comparison above would pass with any kind, so this line is what shows that cutting off
    // the time keeps it.
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
    // 13:45:30.250 is 46,800,000 + 2,700,000 + 30,250 = 49,530,250 milliseconds.
    EXPECT_EQ(t.TimeOfDay(), TimeSpan::FromMilliseconds(49'530'250));
    EXPECT_EQ(t.ToString(), "2021/04/01 13:45:30");
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001/01/01 00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999/12/31 23:59:59");
}

TEST(DateTime, AddMonthsAndYearsKeepTimeAndCutTheDay) {
    // When the target month is too short the day is cut to its last: 13 months before 2021-03-31
    // is February 2020, a leap year, hence the 29th. The last two rows step off either end of the
    // calendar and stop at its limit.
    struct Case {
        DateTime from;
        int months;
        DateTime to;
    } const cases[] = {
        {DateTime(2021, 1, 31, 8, 30, 0), 1, DateTime(2021, 2, 28, 8, 30, 0)},
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2021, 3, 15, 10, 20, 0), -3, DateTime(2020, 12, 15, 10, 20, 0)},
        {DateTime(2021, 3, 31), -13, DateTime(2020, 2, 29)},
        {DateTime(2021, 12, 1), 1, DateTime(2022, 1, 1)},
        {DateTime(2021, 5, 10), 0, DateTime(2021, 5, 10)},
        {DateTime(9999, 12, 1), 1, DateTime::MaxValue()},
        {DateTime(1, 1, 1), -1, DateTime::MinValue()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.AddMonths(c.months), c.to) << c.from.ToString() << " + " << c.months;

    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
    EXPECT_EQ(DateTime(2021, 6, 1).AddYears(20'000), DateTime::MaxValue());
    // Twelve times this many years does not fit in an int, so the result has to be clamped without
    // passing through such a product.
    EXPECT_EQ(DateTime(2021, 6, 1).AddYears(std::numeric_limits<int>::min()), DateTime::MinValue());
    EXPECT_EQ(DateTime(2021, 6, 1, DateTimeKind::Utc).AddMonths(2).Kind(), DateTimeKind::Utc);
}

TEST(DateTime, ArithmeticClampsToTheCalendarRange) {
    DateTime a(2021, 4, 1, 0, 0, 0);
    DateTime b(2021, 4, 2, 1, 30, 0);
    EXPECT_EQ(b - a, TimeSpan::FromHours(25.5));
    EXPECT_EQ(a + TimeSpan::FromHours(25.5), b);
    EXPECT_EQ(b - TimeSpan::FromHours(25.5), a);
    // In seconds this is 5400 - 1800 + 3600 - 1 = 7199, so mixed units and signs must add up
    // exactly.
    EXPECT_EQ(a.AddHours(1.5).AddMinutes(-30).AddSeconds(3600).AddMilliseconds(-1000), a.AddSeconds(7199));
    EXPECT_EQ(a.AddDays(-0.5), DateTime(2021, 3, 31, 12, 0, 0));
    EXPECT_LT(a, b);
    // Kind plays no part in comparisons.
    EXPECT_EQ(DateTime(a.Ticks(), DateTimeKind::Utc), DateTime(a.Ticks(), DateTimeKind::Local));

    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    // Adding these ticks plainly would overflow a signed 64-bit integer, and the -1e300 days below
    // do not even fit in one; both must end at the nearer limit.
    EXPECT_EQ(a.Add(TimeSpan(std::numeric_limits<int64_t>::max())), DateTime::MaxValue());
    EXPECT_EQ(a.AddDays(-1e300), DateTime::MinValue());
    // The braces pick the constructor that takes ticks; counts below zero or past the maximum are
    // clamped like the sums.
    EXPECT_EQ(DateTime(int64_t{-5}), DateTime::MinValue());
    EXPECT_EQ(DateTime(DateTime::MaxTicks + 1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue() - DateTime::MinValue(), TimeSpan(DateTime::MaxTicks));
}

TEST(DateTime, FieldsOutOfRangeAreClampedAndLogged) {
    ErrorCapture errors;
    EXPECT_EQ(DateTime(2021, 4, 31), DateTime(2021, 4, 30));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("2021-4-31"), std::string::npos) << errors.lines[0];
    // All seven fields are out of range, and each goes to its own nearest limit: month 13 to 12,
    // hour 25 to 23, minute -1 to 0. The whole date still logs a single line, which is why the
    // count below is 3 and not 9.
    ExpectFields(DateTime(0, 13, 0, 25, -1, 61, 1000), {1, 12, 1, 23, 0, 59, 999});
    ExpectFields(DateTime(2023, 2, 29, DateTimeKind::Local), {2023, 2, 28, 0, 0, 0, 0});
    EXPECT_EQ(errors.lines.size(), 3u);
    // A valid date, even at the upper end of each time field, must add no line.
    DateTime(2021, 4, 30, 23, 59, 59, 999);
    EXPECT_EQ(errors.lines.size(), 3u);
}

TEST(DateTime, TryParseAcceptsDateAndIsoForms) {
    const int64_t april1 = 637528320000000000;
    const int64_t h = TimeSpan::TicksPerHour;
    // A text without an offset keeps its clock time and stays Unspecified, while a Z or an offset
    // turns it into Utc. The offset is subtracted: 09:00 at +09:00 is midnight, and midnight at
    // -0130 is 01:30. Fractions are cut after seven digits, the size of one tick, so .1234567891
    // counts as 1234567 ticks.
    struct Case {
        const char* text;
        int64_t ticks;
        DateTimeKind kind;
    } const cases[] = {
        {"2021-04-01", april1, DateTimeKind::Unspecified},
        {"2021/04/01", april1, DateTimeKind::Unspecified},
        {"  2021-04-01\n", april1, DateTimeKind::Unspecified},
        {"2021-4-1 9:05:03", april1 + 9 * h + 5 * TimeSpan::TicksPerMinute + 3 * TimeSpan::TicksPerSecond,
         DateTimeKind::Unspecified},
        {"2021/04/01 12:34:56", 637528772960000000, DateTimeKind::Unspecified},
        {"2021-04-01T12:34:56", 637528772960000000, DateTimeKind::Unspecified},
        {"2021-04-01T12:34", 637528772960000000 - 56 * TimeSpan::TicksPerSecond, DateTimeKind::Unspecified},
        {"2021-04-01T12:34:56.5", 637528772965000000, DateTimeKind::Unspecified},
        {"2021-04-01T12:34:56.1234567891", 637528772961234567, DateTimeKind::Unspecified},
        {"2021-04-01T00:00:00Z", april1, DateTimeKind::Utc},
        {"2021-04-01T09:00:00+09:00", april1, DateTimeKind::Utc},
        {"2021-04-01T00:00:00-0130", april1 + 90 * TimeSpan::TicksPerMinute, DateTimeKind::Utc},
        {"2000-02-29 23:59:59", 630874655990000000, DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        auto parsed = DateTime::TryParse(c.text);
        // Stops here on a refusal, because the lines below read through the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.ticks) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
}

TEST(DateTime, TryParseRefusesEverythingElse) {
    // The last two are well formed, but their offsets carry the time out of the calendar: one hour
    // before the start of year 1, and past the end of year 9999. They are refused, not clamped as
    // arithmetic would do.
    const char* cases[] = {
        "",
        "   ",
        "2021",
        "21-04-01",
        "2021-04",
        "2021-04/01",
        "2021.04.01",
        "2021-02-29",
        "2021-13-01",
        "2021-00-10",
        "2021-04-00",
        "0000-01-01",
        "2021-04-01 24:00:00",
        "2021-04-01 12:60",
        "2021-04-01 12:00:60",
        "2021-04-01T",
        "2021-04-01 12",
        "2021-04-01T12:34:56.",
        "2021-04-01T12:34:56+9",
        "2021-04-01T12:34:56+15:00",
        "2021-04-01x",
        "2021-04-01 12:34:56 junk",
        "0001-01-01T00:00:00+01:00",
        "9999-12-31T23:59:59-01:00",
    };
    for (const char* text : cases)
        EXPECT_FALSE(DateTime::TryParse(text)) << '"' << text << '"';
}

// Runs with a time zone given as a POSIX rule, so no zone database is needed.
class DateTimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // An unset variable is told apart from an empty one, so that TearDown can restore either
        // state.
        _hadTz = tz != nullptr;
        // The text is copied because the pointer from getenv may no longer hold once setenv
        // changes the variable.
        if (_hadTz) _tz = tz;
    }
    void TearDown() override {
        if (_hadTz)
            setenv("TZ", _tz.c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library read the restored variable, so later tests do not keep the zone of
        // this one.
        tzset();
    }
    // Changes the environment only; TearDown undoes it even when a test stops at a failed ASSERT.
    static void UseZone(const char* rule) { setenv("TZ", rule, 1); }

private:
    bool _hadTz = false;
    std::string _tz;
};

TEST_F(DateTimeZone, ConvertsBetweenUtcAndLocal) {
    // POSIX rules give the hours to add to local time to reach UTC, so -9 means a zone nine hours
    // ahead.
    UseZone("JST-9");
    DateTime utc(2021, 4, 1, 0, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local, DateTime(2021, 4, 1, 9, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // A date already on the wanted side comes back unchanged, so converting twice does not shift
    // it twice.
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Unspecified converts as whichever side it is taken from.
    DateTime plain(2021, 4, 1, 9, 0, 0);
    // Taken as local, 09:00 goes back nine hours to midnight; taken as UTC on the next line, the
    // same 09:00 goes forward to 18:00.
    EXPECT_EQ(plain.ToUniversalTime(), utc);
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2021, 4, 1, 18, 0, 0));
}

TEST_F(DateTimeZone, FollowsDaylightSavingRules) {
    // Daylight time runs from the second Sunday of March to the first Sunday of November, changing
    // at 02:00, the default when the rule gives no hour.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    // The offset is five hours in winter and four in summer. Across the spring change 01:30
    // becomes 06:30 and 03:30 becomes 07:30: two hours apart on the clock, one in UTC. The skipped
    // hour between them is not tested.
    struct Case {
        DateTime local;
        DateTime utc;
    } const cases[] = {
        {DateTime(2021, 1, 1, 7, 0, 0, DateTimeKind::Local),
         DateTime(2021, 1, 1, 12, 0, 0, DateTimeKind::Utc)},
        {DateTime(2021, 7, 1, 8, 0, 0, DateTimeKind::Local),
         DateTime(2021, 7, 1, 12, 0, 0, DateTimeKind::Utc)},
        // Either side of the spring change at 02:00 local time on 2021-03-14.
        {DateTime(2021, 3, 14, 1, 30, 0, DateTimeKind::Local),
         DateTime(2021, 3, 14, 6, 30, 0, DateTimeKind::Utc)},
        {DateTime(2021, 3, 14, 3, 30, 0, DateTimeKind::Local),
         DateTime(2021, 3, 14, 7, 30, 0, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.local.ToUniversalTime(), c.utc) << c.local.ToString();
        EXPECT_EQ(c.utc.ToLocalTime(), c.local) << c.utc.ToString();
    }
}

TEST_F(DateTimeZone, NowIsLocalWallClock) {
    UseZone("JST-9");
    // UTC is read first, so time passing between the two calls can only widen the gap; that is why
    // nine hours is a firm lower bound and the upper one leaves a minute.
    DateTime utcBefore = DateTime::UtcNow();
    DateTime now = DateTime::Now();
    EXPECT_EQ(utcBefore.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    // Subtraction works on the raw ticks whatever the kinds, so the difference shows the zone's
    // offset.
    TimeSpan offset = now - utcBefore;
    EXPECT_GE(offset, TimeSpan::FromHours(9));
    EXPECT_LT(offset, TimeSpan::FromHours(9) + TimeSpan::FromMinutes(1));

    // The C library's clock serves as an independent reference, with ticks first shifted to the
    // Unix epoch and reduced to seconds.
    int64_t wallSeconds = static_cast<int64_t>(std::time(nullptr));
    int64_t utcSeconds = (DateTime::UtcNow().Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    EXPECT_LE(std::abs(utcSeconds - wallSeconds), 60);

    // With no offset the two clocks must agree, so the nine hours above came from the zone.
    UseZone("UTC0");
    EXPECT_LT(DateTime::Now() - DateTime::UtcNow(), TimeSpan::FromMinutes(1));
}

/*
 * Checks the calendar helpers on fixed dates: month limits, splitting a value into its date and
 * its time of day, day changes, and conversion to Unix seconds. The expected values show which
 * parts each helper keeps and which it drops.
 */
#include "LoomLib/Extensions/DateTimeExtensions.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using Engine::DateTimeKind;
using LoomLib::Extensions::DateTimeExtensions;

TEST(DateTimeExtensionsTest, MonthsAndDays) {
    // The start of the month keeps the time of day, while the end of the month is midnight at the
    // start of the last day. February is tried in a leap year and in a common year.
    EXPECT_EQ(DateTimeExtensions::BeginOfMonth(DateTime(2024, 3, 15, 8, 0, 0)),
              DateTime(2024, 3, 1, 8, 0, 0));
    EXPECT_EQ(DateTimeExtensions::EndOfMonth(DateTime(2024, 2, 10, 8, 0, 0)), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTimeExtensions::EndOfMonth(DateTime(2023, 2, 10, 8, 0, 0)), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTimeExtensions::DaysInMonth(DateTime(2024, 4, 30)), 30);
    EXPECT_EQ(DateTimeExtensions::StripTime(DateTime(2024, 5, 6, 23, 59, 59, 999)), DateTime(2024, 5, 6));
    EXPECT_EQ(DateTimeExtensions::StripTime(DateTime(2024, 5, 6, 12, 0, 0, DateTimeKind::Utc)).Kind(),
              DateTimeKind::Utc);
}

TEST(DateTimeExtensionsTest, StripDateKeepsWholeSecondsOnTheBaseDate) {
    DateTime t(2030, 7, 8, 10, 20, 30, 500);
    EXPECT_EQ(DateTimeExtensions::StripDate(t), DateTime(1, 1, 1, 10, 20, 30));
    // The base supplies only its date. Its own time, 01:02:03, is replaced, and the 500 ms of the
    // source are dropped as well.
    EXPECT_EQ(DateTimeExtensions::StripDate(t, DateTime(2024, 12, 31, 1, 2, 3)),
              DateTime(2024, 12, 31, 10, 20, 30));
}

TEST(DateTimeExtensionsTest, MillisecondsOfTheDayAndDayChanges) {
    // 13:45:30 is 46800 + 2700 + 30 = 49530 seconds, so with 250 ms the result is 49530250.
    EXPECT_EQ(DateTimeExtensions::GetMillSecond(DateTime(2024, 1, 1, 13, 45, 30, 250)), 49530250);
    EXPECT_EQ(DateTimeExtensions::GetMillSecond(DateTime(2024, 1, 1, 23, 59, 59, 999)), 86399999);

    EXPECT_FALSE(
        DateTimeExtensions::IsChangeDate(DateTime(2024, 1, 1, 0, 0, 1), DateTime(2024, 1, 1, 23, 59, 0)));
    EXPECT_TRUE(
        DateTimeExtensions::IsChangeDate(DateTime(2024, 1, 1, 23, 59, 0), DateTime(2024, 1, 2, 0, 1, 0)));
    // The day number alone is not enough: the same day in another month or another year counts as
    // a change.
    EXPECT_TRUE(DateTimeExtensions::IsChangeDate(DateTime(2024, 1, 5), DateTime(2024, 2, 5)));
    EXPECT_TRUE(DateTimeExtensions::IsChangeDate(DateTime(2024, 1, 5), DateTime(2025, 1, 5)));
}

TEST(DateTimeExtensionsTest, UnixTimeIsWholeSecondsTowardZero) {
    EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc)), 86400);
    EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc)), 1);
    EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)), 0)
        << "half a second before the epoch truncates to 0, not -1";
    EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime(1969, 12, 31, 23, 59, 58, 500, DateTimeKind::Utc)),
              -1);
    // A local time goes through universal time first.
    DateTime local(2024, 6, 1, 12, 0, 0, DateTimeKind::Local);
    // Comparing with the converted value instead of a fixed number keeps the test independent of
    // the machine's time zone.
    EXPECT_EQ(DateTimeExtensions::GetUnixTime(local),
              DateTimeExtensions::GetUnixTime(local.ToUniversalTime()));
}

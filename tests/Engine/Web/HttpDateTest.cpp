/*
 * Checks HttpDate::TryParse against a table of texts, each paired with the UTC time it must give
 * or with nullopt when it must be refused.
 */
#include "Engine/Web/HttpDate.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using Engine::HttpDate;

TEST(HttpDateTest, ReadsTheThreeFormsAndRefusesTheRest) {
    const DateTime expected(1994, 11, 6, 8, 49, 37, Engine::DateTimeKind::Utc);
    // Surrounding whitespace is ignored, and two-digit years resolve to 1994 and 1970. Refused are
    // a wrong weekday, a zone other than GMT, a day the month lacks, hour 24 and a one-digit day
    // without padding.
    const std::pair<const char*, std::optional<DateTime>> cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", expected},
        {"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", expected},
        {"Sunday, 06-Nov-94 08:49:37 GMT", expected},
        {"Sun Nov  6 08:49:37 1994", expected},
        {"Fri, 25 Dec 2026 10:26:18 GMT", DateTime(2026, 12, 25, 10, 26, 18, Engine::DateTimeKind::Utc)},
        {"Thursday, 01-Jan-70 00:00:00 GMT", DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc)},
        {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt}, // the weekday does not fit
        {"Sun, 06 Nov 1994 08:49:37 PST", std::nullopt},
        {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"1994-11-06T08:49:37Z", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, date] : cases) {
        SCOPED_TRACE(text);
        auto parsed = HttpDate::TryParse(text);
        // Once both sides agree on having a value, testing parsed alone is enough to dereference
        // both below.
        ASSERT_EQ(parsed.has_value(), date.has_value());
        if (!parsed) continue;
        EXPECT_EQ(*parsed, *date);
        EXPECT_EQ(parsed->Kind(), Engine::DateTimeKind::Utc);
    }
}

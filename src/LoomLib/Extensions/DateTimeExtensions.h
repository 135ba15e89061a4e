#pragma once

#include "Engine/Core/DateTime.h"

#include <cstdint>
#include <optional>

namespace LoomLib::Extensions {

// Calendar helpers. Results keep the kind (local, UTC, unspecified) of the value they come from.
class DateTimeExtensions {
public:
    // 1970-01-01 00:00:00, without a time-zone mark.
    static inline const Engine::DateTime UNIX_EPOCH{Engine::DateTime::UnixEpochTicks};

    static int DaysInMonth(const Engine::DateTime& dt);
    // Day 1 of the month, time of day kept.
    static Engine::DateTime BeginOfMonth(const Engine::DateTime& dt);
    // The last day of the month at 00:00:00.
    static Engine::DateTime EndOfMonth(const Engine::DateTime& dt);
    static Engine::DateTime StripTime(const Engine::DateTime& dt);
    // The date of base_date (0001-01-01 when absent) at the hour, minute and second of dt;
    // milliseconds are dropped.
    static Engine::DateTime StripDate(const Engine::DateTime& dt,
                                      std::optional<Engine::DateTime> base_date = std::nullopt);
    // Milliseconds since midnight.
    static int GetMillSecond(const Engine::DateTime& dt);
    // Whether the calendar day differs.
    static bool IsChangeDate(const Engine::DateTime& dt, const Engine::DateTime& targetDate);
    // Whole seconds from UNIX_EPOCH to dt in universal time, truncated toward zero.
    static std::int64_t GetUnixTime(const Engine::DateTime& dt);
};

} // namespace LoomLib::Extensions

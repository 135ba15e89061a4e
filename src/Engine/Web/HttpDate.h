#pragma once

#include "Engine/Core/DateTime.h"

#include <optional>
#include <string_view>

namespace Engine {

// Dates as HTTP headers carry them ("Date", "Last-Modified").
class HttpDate {
public:
    // The preferred form "Sun, 06 Nov 1994 08:49:37 GMT" and the two obsolete forms that
    // recipients must still read ("Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994").
    // The result is a UTC value. A field out of range or a weekday that does not fit the date
    // gives nothing.
    static std::optional<DateTime> TryParse(std::string_view text);
};

} // namespace Engine

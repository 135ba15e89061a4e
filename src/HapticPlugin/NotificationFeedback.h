/*
 * Numbers the notification haptics that HapticManager casts to the service's type.
 */
#pragma once

#include <cstdint>

namespace HapticPlugin {

enum class NotificationFeedback : std::int32_t { Success = 0, Warning = 1, Error = 2 };

} // namespace HapticPlugin

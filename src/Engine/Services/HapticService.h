#pragma once

#include <cstdint>

namespace Engine::Services {

// The device's haptic feedback. A desktop has no vibration motor: requests are counted, so tests
// and tools can see what the game asked for, and then dropped. Main thread only.
class HapticService {
public:
    enum class NotificationType : std::int32_t { Success, Warning, Error };
    enum class ImpactStyle : std::int32_t { Light, Medium, Heavy };

    static void Notification(NotificationType type);
    static void Impact(ImpactStyle style);
    static void Selection();
    // Whether the device can vibrate. Without a device there is nothing to refuse, so the game
    // is told yes and its requests land in the counters.
    static bool IsSupported();

    static int NotificationCount(NotificationType type);
    static int ImpactCount(ImpactStyle style);
    static int SelectionCount();
    // Every request of any kind since the last reset.
    static int RequestCount();
    static void ResetCounts();
};

} // namespace Engine::Services

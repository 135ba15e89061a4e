/*
 * Forwards haptic requests to the platform service, turning the plugin's feedback enums into the
 * service's own by plain casts. Requests for feedback are dropped while _isVibrateOn is off, but
 * the support query ignores that switch.
 */
#include "HapticPlugin/HapticManager.h"

#include "Engine/Services/HapticService.h"

namespace HapticPlugin {

using Engine::Services::HapticService;

// The feedback kinds are handed to the service by number.
static_assert(static_cast<int>(NotificationFeedback::Error) ==
              static_cast<int>(HapticService::NotificationType::Error));
// The casts below compile whatever the numbers are, so a renumbered enum would play the wrong
// feedback unless checks like these stopped the build.
static_assert(static_cast<int>(ImpactFeedback::Midium) ==
              static_cast<int>(HapticService::ImpactStyle::Medium));
static_assert(static_cast<int>(ImpactFeedback::Heavy) == static_cast<int>(HapticService::ImpactStyle::Heavy));

void HapticManager::Notification(NotificationFeedback feedback) {
    if (!_isVibrateOn) return;
    HapticService::Notification(static_cast<HapticService::NotificationType>(feedback));
}

void HapticManager::Impact(ImpactFeedback feedback) {
    if (!_isVibrateOn) return;
    HapticService::Impact(static_cast<HapticService::ImpactStyle>(feedback));
}

void HapticManager::Selection() {
    if (!_isVibrateOn) return;
    HapticService::Selection();
}

bool HapticManager::IsSupport() {
    return HapticService::IsSupported();
}

void HapticManager::TapButton() {
    // Going through Impact keeps this behind the master switch too.
    Impact(ImpactFeedback::Light);
}

} // namespace HapticPlugin

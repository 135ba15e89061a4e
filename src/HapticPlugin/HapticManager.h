#pragma once

#include "HapticPlugin/ImpactFeedback.h"
#include "HapticPlugin/NotificationFeedback.h"

namespace HapticPlugin {

// The bridge to the platform's haptic service. It knows nothing of the user's vibration switch;
// that is VibeHelper's job.
class HapticManager {
public:
    static void Notification(NotificationFeedback feedback);
    static void Impact(ImpactFeedback feedback);
    static void Selection();
    static bool IsSupport();
    // A light impact, the feel of a key press.
    static void TapButton();

    // The bridge's own master switch; on from the start.
    static bool IsVibrateOn() { return _isVibrateOn; }
    static void SetIsVibrateOn(bool on) { _isVibrateOn = on; }

private:
    static inline bool _isVibrateOn = true;
};

} // namespace HapticPlugin

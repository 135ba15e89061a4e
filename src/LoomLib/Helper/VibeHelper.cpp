/*
 * Plays haptic patterns through HapticManager when the user's switch allows it. The singleton
 * holds the switch in one reactive property, and the public patterns go through three private
 * methods that read it on each call, so a change counts from the next pattern on.
 */
#include "LoomLib/Helper/VibeHelper.h"

#include "HapticPlugin/HapticManager.h"
#include "LoomLib/DataStore/UserDataHelper.h"

namespace LoomLib::Helper {

using HapticPlugin::HapticManager;
using HapticPlugin::ImpactFeedback;
using HapticPlugin::NotificationFeedback;

// The stored setting is read once, when the singleton is built.
VibeHelper::VibeHelper() : _enable(DataStore::UserDataHelper::IsVibe()) {}

bool VibeHelper::GetEnable() {
    return I()._enable.Value();
}

void VibeHelper::SetEnable(bool flg) {
    I()._enable.SetValue(flg);
}

void VibeHelper::Toggle() {
    auto& enable = I()._enable;
    enable.SetValue(!enable.Value());
    // Reads the property again, so a change made by a subscriber during SetValue is what gets
    // stored.
    DataStore::UserDataHelper::SetIsVibe(enable.Value());
}

void VibeHelper::Heavy() {
    _Impact(ImpactFeedback::Heavy);
}
void VibeHelper::Midium() {
    _Impact(ImpactFeedback::Midium);
}
void VibeHelper::Light() {
    _Impact(ImpactFeedback::Light);
}
void VibeHelper::Success() {
    _Notification(NotificationFeedback::Success);
}
void VibeHelper::Warning() {
    _Notification(NotificationFeedback::Warning);
}
void VibeHelper::Error() {
    _Notification(NotificationFeedback::Error);
}
void VibeHelper::Selection() {
    _Selection();
}

// The switch is tested here, so a new impact pattern must come through this method to respect it.
void VibeHelper::_Impact(ImpactFeedback feedback) {
    if (GetEnable()) HapticManager::Impact(feedback);
}

void VibeHelper::_Notification(NotificationFeedback feedback) {
    if (GetEnable()) HapticManager::Notification(feedback);
}

void VibeHelper::_Selection() {
    if (GetEnable()) HapticManager::Selection();
}

} // namespace LoomLib::Helper

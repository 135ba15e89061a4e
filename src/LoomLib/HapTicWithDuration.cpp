/*
 * Fires a haptic callback on every frame until its time is up, then destroys the object it sits
 * on. SetType turns the type into a plain function pointer, so Update needs no switch; Create and
 * Fields both go through it to keep type and callback in step.
 */
#include "LoomLib/HapTicWithDuration.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "HapticPlugin/HapticManager.h"
#include "LoomLib/Helper/VibeHelper.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::HapTicWithDuration);

namespace LoomLib {

using HapticPlugin::HapticManager;
using HapticPlugin::ImpactFeedback;
using HapticPlugin::NotificationFeedback;

HapTicWithDuration* HapTicWithDuration::Create(kType type, float duration, Engine::Transform* parent) {
    if (!Helper::VibeHelper::GetEnable()) return nullptr;
    auto* object = Engine::SceneObject::Create("HapTicWithDuration", parent);
    auto* component = object->AddComponent<HapTicWithDuration>();
    component->SetType(type);
    component->_mTargetDuration = duration;
    return component;
}

HapTicWithDuration::HapticCallback HapTicWithDuration::CallbackFor(kType type) {
    switch (type) {
    case kType::Success:
        return [] { HapticManager::Notification(NotificationFeedback::Success); };
    case kType::Warning:
        return [] { HapticManager::Notification(NotificationFeedback::Warning); };
    case kType::Error:
        return [] { HapticManager::Notification(NotificationFeedback::Error); };
    case kType::Light:
        return [] { HapticManager::Impact(ImpactFeedback::Light); };
    case kType::Medium:
        return [] { HapticManager::Impact(ImpactFeedback::Midium); };
    case kType::Heavy:
        return [] { HapticManager::Impact(ImpactFeedback::Heavy); };
    case kType::Selection:
        return [] { HapticManager::Selection(); };
    }
    // No default case above: a value outside the enum ends here, and SetType takes the null as a
    // refusal.
    return nullptr;
}

void HapTicWithDuration::SetType(kType type) {
    HapticCallback callback = CallbackFor(type);
    if (!callback) return;
    _mType = type;
    _mHapticCallback = callback;
}

// The callback itself is not serialised, so reading must pass through SetType to rebuild it;
// filling _mType alone would leave the component silent.
void HapTicWithDuration::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mTargetDuration", _mTargetDuration);
    kType type = _mType;
    visitor.Field("_mType", type);
    if (visitor.IsReading()) SetType(type);
}

void HapTicWithDuration::Update() {
    _mElapsedTime += Engine::Time::DeltaTime();
    // Checked before the feedback, so the frame that reaches the target gives none. With a target
    // of 0.05 and frames of 0.02, feedback comes at 0.02 and 0.04, and the object goes at 0.06.
    if (_mTargetDuration <= _mElapsedTime) {
        Engine::Object::Destroy(GetSceneObject());
        return;
    }
    if (_mHapticCallback) _mHapticCallback();
}

} // namespace LoomLib

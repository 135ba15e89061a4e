/*
 * Repeats a haptic callback at a fixed interval, using the type-to-callback table of
 * HapTicWithDuration. Play state, interval and callback are set by Create or Fields, and Update
 * alone advances the timer.
 */
#include "LoomLib/HapTicWithInterval.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/Helper/VibeHelper.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::HapTicWithInterval);

namespace LoomLib {

HapTicWithInterval* HapTicWithInterval::Create(kType type, float interval, Engine::Transform* parent,
                                               bool autoPlay) {
    auto* object = Engine::SceneObject::Create("HapTicWithInterval", parent);
    auto* component = object->AddComponent<HapTicWithInterval>();
    component->SetType(type);
    component->_mInterval = interval;
    component->_mIsPlay = autoPlay;
    return component;
}

void HapTicWithInterval::Restart() {
    _mIsPlay = true;
    _mElapsedTime = 0.0f;
}

void HapTicWithInterval::Dispose() {
    Engine::Object::Destroy(GetSceneObject());
}

void HapTicWithInterval::SetType(kType type) {
    if (auto callback = HapTicWithDuration::CallbackFor(type)) _mHapticCallback = callback;
}

void HapTicWithInterval::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mIsPlay", _mIsPlay);
    visitor.Field("_mInterval", _mInterval);
    // Without a stored type the current callback stays, instead of being replaced by the Success
    // default below.
    if (visitor.IsReading() && visitor.Has("_mType")) {
        kType type = kType::Success;
        visitor.Field("_mType", type);
        SetType(type);
    }
}

void HapTicWithInterval::Update() {
    // Time stands still while paused or switched off, so no backlog builds up.
    if (!Helper::VibeHelper::GetEnable() || !_mIsPlay) return;
    _mElapsedTime += Engine::Time::DeltaTime();
    if (_mInterval <= _mElapsedTime) {
        if (_mHapticCallback) _mHapticCallback();
        // The excess is dropped, so feedback lands on whole frames: an interval of 0.1 with frames
        // of 0.04 fires at 0.12, then 0.24.
        _mElapsedTime = 0.0f;
    }
}

} // namespace LoomLib

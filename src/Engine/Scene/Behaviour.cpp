#include "Engine/Scene/Behaviour.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"

namespace Engine {

Behaviour::~Behaviour() {
    RoutineRunner::StopAll(this);
    Runtime::Forget(this);
    for (auto& owned : _owned)
        if (owned) owned->Dispose();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneObject* object = GetSceneObject();
    if (!IsAwoken() || !object || !object->ActiveInHierarchy()) return;
    if (enabled && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    SceneObject* object = GetSceneObject();
    return _enabled && IsAwoken() && object && object->ActiveInHierarchy() && !IsBeingDestroyed();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetSceneObject() || !GetSceneObject()->ActiveInHierarchy()) return {};
    return RoutineRunner::Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    RoutineRunner::Stop(handle);
}

void Behaviour::StopAllRoutines() {
    RoutineRunner::StopAll(this);
}

void Behaviour::AddOwned(std::shared_ptr<IDisposable> owned) {
    if (!owned) return;
    _owned.push_back(std::move(owned));
}

} // namespace Engine

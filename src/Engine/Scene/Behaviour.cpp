/*
 * Guards the steps of a behaviour's life: RunAwake, RunEnable, RunDisable and RunStart update
 * their flag before they call the hook, so a nested call from inside it does not run it twice. The
 * lifetime unit picks the moments, while SetEnabled runs the enable and disable steps directly.
 */
#include "Engine/Scene/Behaviour.h"

#include "Engine/Scene/SceneObject.h"

namespace Engine {

Behaviour::~Behaviour() {
    RoutineRunner::StopAll(this);
    for (auto& owned : _owned)
        if (owned) owned->Dispose();
}

// Before Awake, or while the object is inactive, only the flag changes; Lifetime::Awaken reads it
// when the object wakes.
void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneObject* object = GetSceneObject();
    if (!IsAwoken() || !object || !object->ActiveInHierarchy()) return;
    if (enabled)
        RunEnable();
    else
        RunDisable();
}

// The bit set here is read by EachStarted right after the call, which then drops the behaviour
// from its Update list.
void Behaviour::Update() {
    _emptyHooks |= kUpdate;
}

void Behaviour::FixedUpdate() {
    _emptyHooks |= kFixedUpdate;
}

void Behaviour::LateUpdate() {
    _emptyHooks |= kLateUpdate;
}

void Behaviour::RunAwake() {
    if (IsAwoken()) return;
    MarkAwoken();
    Awake();
}

void Behaviour::RunEnable() {
    if (_enabledCalled) return;
    _enabledCalled = true;
    OnEnable();
}

void Behaviour::RunDisable() {
    if (!_enabledCalled) return;
    _enabledCalled = false;
    OnDisable();
}

void Behaviour::RunStart() {
    if (_started) return;
    _started = true;
    Start();
}

void Behaviour::RunDestroy() {
    if (IsAwoken()) OnDestroy();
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

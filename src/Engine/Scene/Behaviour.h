#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// A component with a life: the frame loop calls its hooks while it is enabled and its object is
// active in the hierarchy. Awake and OnEnable run when it first becomes active, Start before its
// first Update, OnDisable and OnDestroy on the way out.
class Collider2D;
struct Collision2D;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Asked for every behaviour in every per-frame list, hence inline.
    bool IsActiveAndEnabled() const {
        const SceneObject* object = GetSceneObject();
        return _enabled && IsAwoken() && object && object->ActiveInHierarchy() && !IsDestroying() &&
               !object->IsGoingAway();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop stops calling a per-frame hook once it finds that the behaviour's class leaves it
    // alone (the empty hook here ran), so an override never calls these.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}

    // Physics, after the step: on the behaviours of the collider's object and of its rigid body's
    // object. Bodies and colliders may be changed or destroyed from here.
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}

    // Runs the routine to its first wait now; it then resumes from the frame loop until it ends,
    // this behaviour is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Disposed when this behaviour is destroyed (subscriptions tied to its lifetime).
    void AddOwned(std::shared_ptr<IDisposable> owned);

    // Engine internals: the steps of a life. Each keeps its callbacks paired (Awake and Start once,
    // OnDisable only after OnEnable); the lifetime unit (Scene/Detail/Lifetime.h) says when.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();
    bool HasStarted() const { return _started; }
    enum Hook : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    // The per-frame hooks found empty so far.
    std::uint8_t EmptyHooks() const { return _emptyHooks; }

private:
    bool _enabled = true;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable ran without a matching OnDisable
    std::uint8_t _emptyHooks = 0;
    std::vector<std::shared_ptr<IDisposable>> _owned;
};

} // namespace Engine

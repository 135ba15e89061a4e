#pragma once

#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Collider2D;
class SceneObject;
} // namespace Engine

namespace Engine::Rx {

// The contact callbacks of one scene object as streams, so that a component elsewhere can listen to
// the object that carries a rigid body. Values arrive after the physics step, like the callbacks.
class ContactTrigger2D final : public Behaviour {
public:
    // The object's trigger, added the first time anyone asks; nullptr for no object.
    static ContactTrigger2D* GetOrAdd(SceneObject* object);

    Observable<Collision2D> OnCollisionEnter2DAsObservable() const { return _collisionEnter.AsObservable(); }
    Observable<Collision2D> OnCollisionExit2DAsObservable() const { return _collisionExit.AsObservable(); }
    Observable<Collider2D*> OnTriggerEnter2DAsObservable() const { return _triggerEnter.AsObservable(); }
    Observable<Collider2D*> OnTriggerExit2DAsObservable() const { return _triggerExit.AsObservable(); }

    void OnCollisionEnter2D(const Collision2D& collision) override { _collisionEnter.OnNext(collision); }
    void OnCollisionExit2D(const Collision2D& collision) override { _collisionExit.OnNext(collision); }
    void OnTriggerEnter2D(Collider2D* other) override { _triggerEnter.OnNext(other); }
    void OnTriggerExit2D(Collider2D* other) override { _triggerExit.OnNext(other); }
    void OnDestroy() override;

private:
    Subject<Collision2D> _collisionEnter;
    Subject<Collision2D> _collisionExit;
    Subject<Collider2D*> _triggerEnter;
    Subject<Collider2D*> _triggerExit;
};

} // namespace Engine::Rx

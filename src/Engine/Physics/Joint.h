#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

namespace Detail {
class BulletWorld3D;
}

class Rigidbody;

// Holds the Rigidbody on its object to `connectedBody` (or to the world without one) at `anchor`, a
// point in the object's local space. The link is made when both bodies are in the world.
class Joint : public Behaviour {
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(Vector3 anchor);

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: the Bullet constraint, when made.
    void* Constraint() const { return _constraint; }
    void SetConstraint(void* constraint) { _constraint = constraint; }

protected:
    // Twist and swing limits in degrees; 0 leaves the axis free.
    virtual float SwingLimit() const { return 0.0f; }
    virtual float TwistLimit() const { return 0.0f; }

private:
    friend class PhysicsWorld3D;
    friend class Detail::BulletWorld3D;
    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    void* _constraint = nullptr;
};

} // namespace Engine

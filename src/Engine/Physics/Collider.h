#pragma once

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Rigidbody;

// A 3D shape. It belongs to the nearest Rigidbody on its object or a parent; without one it is a
// static part of the 3D world.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // The body whose shape this collider is part of, or nullptr when static.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A size or place changed: the shape is rebuilt before the next step.
    void MarkShapeDirty();
};

} // namespace Engine

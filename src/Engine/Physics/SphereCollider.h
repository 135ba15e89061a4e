#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"

namespace Engine {

// A 3D ball in the object's local space; its radius follows the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace Engine

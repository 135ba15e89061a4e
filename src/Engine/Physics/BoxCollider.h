#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"

namespace Engine {

// A 3D box for ray casts (the drawing surface): `center` and `size` in the object's local space,
// placed by the object's world transform (rotation and scale included) on the object's layer.
// A box of size 0 along an axis is a flat rectangle that rays still hit. It is also a shape of the 3D
// world (of the Rigidbody it belongs to, or static).
class BoxCollider final : public Collider {
public:
    ~BoxCollider() override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::One();
};

} // namespace Engine

#pragma once

// Bullet types behind the 3D physics components; included by their .cpp files only.
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Engine {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                      static_cast<float>(q.w())};
}

struct Rigidbody::Native {
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btRigidBody> body;
    // The body frame sits at the centre of mass; this is it in the object's local space.
    Vector3 centerOfMass;
    // The pose last written to the transform, to tell code moves from our own.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool inWorld = false;
};

} // namespace Engine

#pragma once

// Internal: the Bullet world behind PhysicsWorld3D. It lives in a module of its own
// (libinkguard_bullet.so) that is opened with the first 3D body: loading Bullet binds some 4,800
// symbols, and most runs never have a 3D body. No Bullet header is needed here.

#include "Engine/Math/Vector3.h"

namespace Engine {

class Collider;
class Joint;
class Rigidbody;

namespace Detail {

// The world's operations as the module hands them out; each mirrors PhysicsWorld3D's of the same name.
struct Bullet3DApi {
    void (*addBody)(Rigidbody*);
    void (*removeBody)(Rigidbody*);
    void (*addCollider)(Collider*);
    void (*removeCollider)(Collider*);
    void (*addJoint)(Joint*);
    void (*removeJoint)(Joint*);
    void (*markShapesDirty)();
    void (*sync)();
    void (*step)(float);
    void (*setGravity)(Vector3);
    // A body's velocities while it is in the world: false (and nothing read or written) otherwise.
    bool (*readVelocity)(const Rigidbody*, Vector3& linear, Vector3& angular);
    bool (*writeVelocity)(Rigidbody*, const Vector3* linear, const Vector3* angular);
};

using Bullet3DApiFn = const Bullet3DApi* (*)();
inline constexpr const char* kBullet3DApi = "inkguard_bullet_api";
inline constexpr const char* kBullet3DModule = "libinkguard_bullet.so";

// Friend of the 3D components, for the module's world.
class BulletWorld3D;

} // namespace Detail
} // namespace Engine

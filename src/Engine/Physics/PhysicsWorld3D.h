#pragma once

namespace Engine {

namespace Detail {
struct Bullet3DApi;
}

class Collider;
class Joint;
class Rigidbody;

// Engine internals of the 3D physics: the one Bullet world, its bodies, static colliders and
// joints. Everything registered here is synced to Bullet just before each step, in registration
// order, so a run repeats exactly; an emptied world is replaced before it steps again.
class PhysicsWorld3D {
public:
    static void AddBody(Rigidbody* body);
    static void RemoveBody(Rigidbody* body);
    static void AddCollider(Collider* collider);
    static void RemoveCollider(Collider* collider);
    static void AddJoint(Joint* joint);
    static void RemoveJoint(Joint* joint);
    // A shape changed or moved to another body: shapes are rebuilt before the next step.
    static void MarkShapesDirty();

    static void Sync();
    static void Step(float step);
    static int BodyCount();
    // The Bullet module's world once it is open (with the first body); nullptr before.
    static const Detail::Bullet3DApi* Module();
};

} // namespace Engine

#pragma once

#include "Engine/Math/Vector2.h"

#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

// Where two colliders touched, as seen by the receiver.
struct ContactPoint2D {
    Vector2 point;        // world position
    Vector2 normal;       // unit normal of the incoming collider's surface, pointing at the receiver
    float separation = 0; // distance between the surfaces; negative while they overlap
};

// A collision as delivered to the behaviours of one side. The roles follow the usual engine naming:
// `collider` is the incoming collider (the other side), `otherCollider` the receiver's own.
// The pointers stay valid until the end of the frame (destruction is deferred).
struct Collision2D {
    Collider2D* collider = nullptr;      // the incoming collider
    Collider2D* otherCollider = nullptr; // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;    // the incoming collider's body; nullptr when static
    Rigidbody2D* otherRigidbody = nullptr;
    SceneObject* sceneObject = nullptr;   // the incoming collider's object
    Vector2 relativeVelocity;             // incoming body's velocity minus the receiver's, at first touch
    std::vector<ContactPoint2D> contacts; // empty on exit

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace Engine

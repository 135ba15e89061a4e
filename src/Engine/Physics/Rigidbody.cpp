/*
 * Keeps a body's settings and motion on the component, and talks to the Bullet module only when it
 * is already open. Setters store the value first and then mark the shapes dirty or write the
 * velocity through, so a value set before the body joins the world is not lost. Forces and
 * kinematic targets are only collected here, for the next step to use.
 */
#include "Engine/Physics/Rigidbody.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics/Detail/BulletWorld3D.h"
#include "Engine/Physics/PhysicsWorld3D.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>

namespace Engine {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    PhysicsWorld3D::RemoveBody(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    if (auto* world = PhysicsWorld3D::Module(); world && !_isKinematic)
        world->readVelocity(this, _velocity, _angularVelocity);
    _isKinematic = kinematic;
    // A body made kinematic drops its stored speed, so turning it dynamic again does not bring the
    // old one back.
    if (kinematic) _velocity = _angularVelocity = Vector3::Zero();
    PhysicsWorld3D::MarkShapesDirty();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    PhysicsWorld3D::MarkShapesDirty();
}

void Rigidbody::SetMass(float mass) {
    // The lower bound keeps the division in AddForce finite for a mass of zero or less.
    _mass = std::max(mass, 1e-4f);
    PhysicsWorld3D::MarkShapesDirty();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    PhysicsWorld3D::MarkShapesDirty();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = std::max(angularDrag, 0.0f);
    PhysicsWorld3D::MarkShapesDirty();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    _centerOfMass = local;
    // Tells a centre that was chosen, even (0, 0, 0), from the default.
    _hasCenterOfMass = true;
    PhysicsWorld3D::MarkShapesDirty();
}

Vector3 Rigidbody::Velocity() const {
    // The stored value is the answer when the body is not in the world, as readVelocity then
    // leaves its outputs alone.
    Vector3 linear = _velocity, angular;
    if (auto* world = PhysicsWorld3D::Module(); world && !_isKinematic)
        world->readVelocity(this, linear, angular);
    return linear;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    _velocity = velocity;
    // Null marks the part that is not being set.
    if (auto* world = PhysicsWorld3D::Module(); world && !_isKinematic)
        world->writeVelocity(this, &velocity, nullptr);
}

Vector3 Rigidbody::AngularVelocity() const {
    Vector3 linear, angular = _angularVelocity;
    if (auto* world = PhysicsWorld3D::Module()) world->readVelocity(this, linear, angular);
    return angular;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    _angularVelocity = radiansPerSecond;
    if (auto* world = PhysicsWorld3D::Module(); world && !_isKinematic)
        world->writeVelocity(this, nullptr, &radiansPerSecond);
}

Vector3 Rigidbody::Position() const {
    return GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    return GetTransform()->Rotation();
}

void Rigidbody::MovePosition(Vector3 position) {
    if (_isKinematic) {
        // Kept apart from the transform, so that a move towards a target can be told from a plain
        // teleport.
        _movePosition = position;
        // The transform follows at once so that code reading it sees the move.
        GetTransform()->SetPosition(position);
    } else {
        GetTransform()->SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (_isKinematic) _moveRotation = rotation;
    GetTransform()->SetRotation(rotation);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic) return;
    // With mass 2 and a force of 10, Force adds 10 to the sum and Acceleration adds 20, while
    // Impulse changes the velocity by 5 at once and VelocityChange by 10. The last two build on
    // Velocity(), so calls within one step add up.
    switch (mode) {
    case ForceMode::Force:
        _force += force;
        break;
    case ForceMode::Acceleration:
        _force += force * _mass;
        break;
    case ForceMode::Impulse:
        SetVelocity(Velocity() + force / _mass);
        break;
    case ForceMode::VelocityChange:
        SetVelocity(Velocity() + force);
        break;
    }
}

void Rigidbody::Fields(FieldVisitor& visitor) {
    visitor.Field("isKinematic", _isKinematic);
    visitor.Field("useGravity", _useGravity);
    visitor.Field("mass", _mass);
    visitor.Field("drag", _drag);
    visitor.Field("angularDrag", _angularDrag);
    // Data without a centre must leave the flag unset, or the default would pass for a chosen
    // centre.
    if (visitor.Has("centerOfMass")) {
        visitor.Field("centerOfMass", _centerOfMass);
        _hasCenterOfMass = true;
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld3D::AddBody(this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld3D::RemoveBody(this);
}

INKGUARD_REGISTER_COMPONENT(Engine::Rigidbody);

} // namespace Engine

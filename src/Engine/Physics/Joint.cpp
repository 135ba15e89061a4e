/*
 * Registers the joint with the 3D world while it is enabled, and takes it out around each change
 * made through a setter.
 */
#include "Engine/Physics/Joint.h"

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics/PhysicsWorld3D.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

Joint::~Joint() {
    PhysicsWorld3D::RemoveJoint(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    // Out before the change and in again after, so the link is made from the new body; a disabled
    // joint waits for OnEnable.
    PhysicsWorld3D::RemoveJoint(this);
    _connectedBody = body;
    if (IsActiveAndEnabled()) PhysicsWorld3D::AddJoint(this);
}

void Joint::SetAnchor(Vector3 anchor) {
    PhysicsWorld3D::RemoveJoint(this);
    _anchor = anchor;
    if (IsActiveAndEnabled()) PhysicsWorld3D::AddJoint(this);
}

void Joint::Fields(FieldVisitor& visitor) {
    visitor.Field("connectedBody", _connectedBody);
    visitor.Field("anchor", _anchor);
}

void Joint::OnEnable() {
    PhysicsWorld3D::AddJoint(this);
}

void Joint::OnDisable() {
    PhysicsWorld3D::RemoveJoint(this);
}

} // namespace Engine

/*
 * Ties a collider's place in the 3D world to its enabled state, and reports shape changes for the
 * world as a whole.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/Physics/PhysicsWorld3D.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/SceneObject.h"

namespace Engine {

Collider::~Collider() {
    // Removal finds nothing to erase when OnDisable already ran.
    PhysicsWorld3D::RemoveCollider(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    auto* object = GetSceneObject();
    return object ? object->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld3D::AddCollider(this);
}

void Collider::OnDisable() {
    PhysicsWorld3D::RemoveCollider(this);
}

void Collider::MarkShapeDirty() {
    PhysicsWorld3D::MarkShapesDirty();
}

} // namespace Engine

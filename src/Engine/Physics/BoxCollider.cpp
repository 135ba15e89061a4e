/*
 * Keeps a box registered with Physics while it is enabled, and marks the shape dirty whenever its
 * centre or size is set.
 */
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics/Physics.h"

namespace Engine {

// Covers a box destroyed while still enabled; after OnDisable this is a second Unregister for the
// same box.
BoxCollider::~BoxCollider() {
    Physics::Unregister(this);
}

void BoxCollider::OnEnable() {
    Collider::OnEnable();
    Physics::Register(this);
}

void BoxCollider::OnDisable() {
    Collider::OnDisable();
    Physics::Unregister(this);
}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    MarkShapeDirty();
}

void BoxCollider::Fields(FieldVisitor& visitor) {
    visitor.Field("center", _center);
    visitor.Field("size", _size);
}

INKGUARD_REGISTER_COMPONENT(Engine::BoxCollider);

} // namespace Engine

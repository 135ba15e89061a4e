/*
 * Keeps a ball's centre and radius, and asks for a shape rebuild whenever a setter changes either.
 */
#include "Engine/Physics/SphereCollider.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

namespace Engine {

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    // Negative values become 0, and so does NaN, since it fails the comparison.
    _radius = radius > 0.0f ? radius : 0.0f;
    MarkShapeDirty();
}

void SphereCollider::Fields(FieldVisitor& visitor) {
    visitor.Field("center", _center);
    visitor.Field("radius", _radius);
}

INKGUARD_REGISTER_COMPONENT(Engine::SphereCollider);

} // namespace Engine

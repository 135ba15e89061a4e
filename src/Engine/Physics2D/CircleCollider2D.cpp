/*
 * Gives the shape list one circle; a new radius is checked before it is stored, so a refused one
 * is not meant to reach the shape.
 */
#include "Engine/Physics2D/CircleCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Physics2D/PhysicsLimits.h"

namespace Engine {

void CircleCollider2D::SetRadius(float radius) {
    INKGUARD_REFUSE(PhysicsLimits::Within(radius, PhysicsLimits::kMaxLength),
                    "a circle radius must be finite and at most 10000 m");
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeList& shapes) const {
    // Passed on unscaled, unlike the capsule, which works out its own scaling.
    shapes.AddCircle(Vector2::Zero(), _radius);
}

void CircleCollider2D::ShapeFields(FieldVisitor& visitor) {
    visitor.Field("radius", _radius, ContentLimits::kLengthRange);
}

INKGUARD_REGISTER_COMPONENT(Engine::CircleCollider2D);

} // namespace Engine

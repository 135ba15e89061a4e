#include "Engine/Physics2D/CircleCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

namespace Engine {

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeList& shapes) const {
    shapes.AddCircle(Vector2::Zero(), _radius);
}

void CircleCollider2D::ShapeFields(FieldVisitor& visitor) {
    visitor.Field("radius", _radius, ContentLimits::kLengthRange);
}

INKGUARD_REGISTER_COMPONENT(Engine::CircleCollider2D);

} // namespace Engine

/*
 * Describes a box as four corners for the shape list; a new size is checked before it is stored,
 * then the shape is reported as changed.
 */
#include "Engine/Physics2D/BoxCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Physics2D/PhysicsLimits.h"

#include <cmath>

namespace Engine {

void BoxCollider2D::SetSize(Vector2 size) {
    INKGUARD_REFUSE(PhysicsLimits::Within(size, PhysicsLimits::kMaxLength),
                    "a box size must be finite and at most 10000 m");
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeList& shapes) const {
    // Size (-2, 1) gives halves 1 and 0.5: the absolute value keeps the corners counter-clockwise
    // from (-1, -0.5).
    float hx = std::fabs(_size.x) * 0.5f, hy = std::fabs(_size.y) * 0.5f;
    const Vector2 corners[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    shapes.AddConvex(corners);
}

void BoxCollider2D::ShapeFields(FieldVisitor& visitor) {
    visitor.Field("size", _size, ContentLimits::kLengthRange);
}

INKGUARD_REGISTER_COMPONENT(Engine::BoxCollider2D);

} // namespace Engine

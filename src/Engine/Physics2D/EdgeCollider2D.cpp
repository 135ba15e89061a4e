/*
 * Keeps an edge collider's points and radius and turns them into shapes when asked. The setters
 * store a value and then call ShapeChanged; BuildShapes picks the thin or the rounded form by the
 * radius.
 */
#include "Engine/Physics2D/EdgeCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Physics2D/PhysicsLimits.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
    INKGUARD_REFUSE(PhysicsLimits::Within(points, PhysicsLimits::kMaxLength),
                    "edge points must be finite and within 10000 m");
    _points.assign(points.begin(), points.end());
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    INKGUARD_REFUSE(PhysicsLimits::Within(radius, PhysicsLimits::kMaxLength),
                    "an edge radius must be finite and at most 10000 m");
    // A negative radius such as -0.5 becomes 0, which builds the thin line.
    _edgeRadius = std::max(radius, 0.0f);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeList& shapes) const {
    if (_edgeRadius > 0.0f)
        shapes.AddRoundedPolyline(_points, _edgeRadius);
    else
        shapes.AddPolyline(_points);
}

void EdgeCollider2D::ShapeFields(FieldVisitor& visitor) {
    visitor.Field("points", _points, ContentLimits::kLengthRange);
    visitor.Field("edgeRadius", _edgeRadius, ContentLimits::kLengthRange);
    // The visitor gets the member itself, bypassing SetEdgeRadius. Finiteness is tested first
    // because std::max would let NaN through.
    _edgeRadius = std::isfinite(_edgeRadius) ? std::max(_edgeRadius, 0.0f) : 0.0f;
}

INKGUARD_REGISTER_COMPONENT(Engine::EdgeCollider2D);

} // namespace Engine

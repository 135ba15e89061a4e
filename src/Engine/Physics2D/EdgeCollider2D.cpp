#include "Engine/Physics2D/EdgeCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
    _points.assign(points.begin(), points.end());
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    _edgeRadius = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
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
    _edgeRadius = std::isfinite(_edgeRadius) ? std::max(_edgeRadius, 0.0f) : 0.0f;
}

INKGUARD_REGISTER_COMPONENT(Engine::EdgeCollider2D);

} // namespace Engine

/*
 * Builds a capsule as a two-point line with a radius, measured after scaling and then divided back
 * into the units the shape list takes.
 */
#include "Engine/Physics2D/CapsuleCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Physics2D/PhysicsLimits.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void CapsuleCollider2D::SetSize(Vector2 size) {
    INKGUARD_REFUSE(PhysicsLimits::Within(size, PhysicsLimits::kMaxLength),
                    "a capsule size must be finite and at most 10000 m");
    _size = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(ShapeList& shapes) const {
    // Measured in body units, so a stretched object keeps round ends.
    Vector2 scale = shapes.AxisScale();
    float maxScale = shapes.MaxScale();
    // Written as a negation so that NaN is refused too; both scales are divisors below.
    if (!(scale.x > 0.0f) || !(scale.y > 0.0f)) return;
    float w = std::fabs(_size.x) * scale.x, h = std::fabs(_size.y) * scale.y;
    bool vertical = _direction != CapsuleDirection2D::Horizontal;
    float radius = 0.5f * (vertical ? w : h);
    // Size (0.5, 1) at scale (1, 2), upright, gives w 0.5 and h 2: radius 0.25, half 0.75, ends at
    // y -0.375 and 0.375. When the long side is no longer than the other, half is 0 and the ends
    // meet in a circle.
    float half = std::max(0.5f * (vertical ? h : w) - radius, 0.0f);
    Vector2 ends[2];
    if (vertical) {
        ends[0] = {0.0f, -half / scale.y};
        ends[1] = {0.0f, half / scale.y};
    } else {
        ends[0] = {-half / scale.x, 0.0f};
        ends[1] = {half / scale.x, 0.0f};
    }
    shapes.AddRoundedPolyline(ends, radius / maxScale);
}

void CapsuleCollider2D::ShapeFields(FieldVisitor& visitor) {
    visitor.Field("size", _size, ContentLimits::kLengthRange);
    // Visited through a copy, so that an unknown value ends up as Vertical.
    auto direction = _direction;
    visitor.Field("direction", direction);
    _direction = direction == CapsuleDirection2D::Horizontal ? direction : CapsuleDirection2D::Vertical;
}

INKGUARD_REGISTER_COMPONENT(Engine::CapsuleCollider2D);

} // namespace Engine

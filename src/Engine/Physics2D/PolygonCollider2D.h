#pragma once

#include "Engine/Physics2D/Collider2D.h"

#include <span>
#include <vector>

namespace Engine {

// The area inside one or more closed paths (local points; the last joins the first), filled with
// the non-zero rule. Any path of finite points within PhysicsLimits::kMaxLength is accepted:
// concave, self-touching, crossing, with repeated or collinear points; what has no area builds no shape.
class PolygonCollider2D final : public Collider2D {
public:
    int PathCount() const { return static_cast<int>(_paths.size()); }
    void SetPathCount(int count);
    // An empty path for an index out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    // Grows the path count when `index` is past the end.
    void SetPath(int index, std::span<const Vector2> points);
    // Path 0.
    const std::vector<Vector2>& Points() const { return GetPath(0); }
    void SetPoints(std::span<const Vector2> points);
    int GetTotalPointCount() const;

protected:
    void BuildShapes(ShapeList& shapes) const override;
    void ShapeFields(FieldVisitor& visitor) override;

private:
    std::vector<std::vector<Vector2>> _paths;
};

} // namespace Engine

#pragma once

#include "Engine/Physics2D/Collider2D.h"

#include <span>
#include <vector>

namespace Engine {

// A line through local points, open at its ends and solid from both sides. With an edge radius it
// is the area within that distance of the line (round ends and joints) and has mass; without one it
// is infinitely thin and weightless.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::span<const Vector2> points);
    int PointCount() const { return static_cast<int>(_points.size()); }
    int EdgeCount() const { return _points.size() > 1 ? static_cast<int>(_points.size()) - 1 : 0; }
    float EdgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeList& shapes) const override;
    void ShapeFields(FieldVisitor& visitor) override;

private:
    std::vector<Vector2> _points;
    float _edgeRadius = 0.0f;
};

} // namespace Engine

#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"

#include <vector>

namespace LoomLib {

// A polyline along a curve, its points `spacing` apart (the last one may be closer).
class VertexPath {
public:
    VertexPath() = default;
    explicit VertexPath(std::vector<Engine::Vector3> points) : _points(std::move(points)) {}
    int NumPoints() const { return static_cast<int>(_points.size()); }
    Engine::Vector3 GetPoint(int index) const { return _points.at(static_cast<size_t>(index)); }
    float Length() const;

private:
    std::vector<Engine::Vector3> _points;
};

// A chain of cubic Bézier segments in the object's local space: `_Points` holds anchor, control,
// control, anchor, control, control, anchor… (3n + 1 points; a closed path adds two controls and
// returns to the first anchor).
class BezierPath final : public Engine::Behaviour {
public:
    void SetPoints(std::vector<Engine::Vector3> points) { _Points = std::move(points); }
    const std::vector<Engine::Vector3>& Points() const { return _Points; }
    void SetClosed(bool closed) { _Closed = closed; }
    void SetSpacing(float spacing) { _Spacing = spacing; }
    int NumSegments() const;

    // The point of segment `segment` at t in [0, 1], in world space.
    Engine::Vector3 Evaluate(int segment, float t) const;
    // The curve in world space as points `_Spacing` apart along it, from the first anchor to the last.
    // A spacing of 0 or less, or too few points for one segment, gives the anchors only.
    VertexPath GetVertexPath() const;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<Engine::Vector3> _Points;
    bool _Closed = false;
    float _Spacing = 0.1f;
};

} // namespace LoomLib

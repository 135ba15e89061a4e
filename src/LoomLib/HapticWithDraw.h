#pragma once

#include "Engine/Math/Vector3.h"

namespace LoomLib {

// Tracks how far a stroke has been drawn. Drawing gives no feedback in this game, so AddPoint
// keeps the distance fields as they are; the interval is kept for a future pattern.
class HapticWithDraw {
public:
    explicit HapticWithDraw(float intervalDistance);

    void SetIntervalDistance(float intervalDistance) { _intervalDistance = intervalDistance; }
    void Clear();
    void AddPoint(const Engine::Vector3& point);

    float IntervalDistance() const { return _intervalDistance; }
    bool IsFirstPoint() const { return _firstPoint; }
    float Distance() const { return _distance; }

private:
    float _intervalDistance;
    bool _firstPoint = true;
    float _distance = 0.0f;
    Engine::Vector3 _prevPoint;
};

} // namespace LoomLib

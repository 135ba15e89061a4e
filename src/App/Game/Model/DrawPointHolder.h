#pragma once

#include "Engine/Math/Vector3.h"

#include <vector>

namespace App::Game::Model {

// The accepted points of one stroke, in world space and in the order accepted.
class DrawPointHolder {
public:
    // Closer than this (squared) to the last point adds nothing: keeps the mesh from growing on a
    // finger that rests.
    static constexpr float kMinSqrDistance = 0.001f;

    // False (and nothing kept) when the point is too close to the last one.
    bool AddPoint(Engine::Vector3 point);
    // More than one point: enough for a line.
    bool IsExistPoints() const { return _points.size() > 1; }
    std::vector<Engine::Vector3> GetPoints() const { return _points; }
    void Clear() { _points.clear(); }

private:
    std::vector<Engine::Vector3> _points;
};

} // namespace App::Game::Model

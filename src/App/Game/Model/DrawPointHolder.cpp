/*
 * Collects a stroke's points, dropping those too near the last one kept.
 */
#include "App/Game/Model/DrawPointHolder.h"

namespace App::Game::Model {

bool DrawPointHolder::AddPoint(Engine::Vector3 point) {
    // A step of 0.03 units gives 0.0009 and is refused; 0.04 gives 0.0016 and is kept.
    if (!_points.empty() && (_points.back() - point).SqrMagnitude() < kMinSqrDistance) return false;
    _points.push_back(point);
    return true;
}

} // namespace App::Game::Model

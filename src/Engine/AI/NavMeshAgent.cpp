/*
 * Moves an object along the corners of a path found on the active mesh. SetDestination fills the
 * list of corners, and Update spends each frame's travel distance on them, dropping those it
 * passes. The mesh the path came from is remembered, so a change of active mesh leads to a new
 * search.
 */
#include "Engine/AI/NavMeshAgent.h"

#include "Engine/AI/NavMesh.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Transform.h"

namespace Engine::AI {

bool NavMeshAgent::SetDestination(Vector3 destination) {
    // Asking again for the same goal each frame costs no new search while a path remains.
    if (_hasDestination && destination == _destination && _pathMesh == NavMesh::Active() && !_corners.empty())
        return true;
    _destination = destination;
    _hasDestination = true;
    _corners.clear();
    // Recorded before the search, so a failed search is not repeated by Update until the active
    // mesh changes.
    _pathMesh = NavMesh::Active();
    if (!_pathMesh) return false;
    if (!_pathMesh->FindPath(GetTransform()->Position(), destination, _corners)) return false;
    // The first corner is where the agent stands.
    if (!_corners.empty()) _corners.erase(_corners.begin());
    return true;
}

float NavMeshAgent::RemainingDistance() const {
    if (_corners.empty()) return 0.0f;
    float total = Vector3::Distance(GetTransform()->Position(), _corners.front());
    for (size_t i = 1; i < _corners.size(); ++i)
        total += Vector3::Distance(_corners[i - 1], _corners[i]);
    return total;
}

void NavMeshAgent::Update() {
    _velocity = Vector3::Zero();
    if (_hasDestination && _pathMesh != NavMesh::Active()) SetDestination(_destination);
    if (_isStopped || _corners.empty()) return;
    auto* t = GetTransform();
    Vector3 position = t->Position();
    const Vector3 start = position;
    float budget = _speed * Time::DeltaTime();
    // Bounded by the corner count: each pass either uses up the budget or drops a corner.
    while (budget > 0.0f && !_corners.empty()) {
        if (_corners.size() == 1 && RemainingDistance() <= _stoppingDistance) break;
        Vector3 to = _corners.front();
        float d = Vector3::Distance(position, to);
        // Only the last corner is approached short of its point. With 1.0 left, a stopping
        // distance of 0.25 and a budget of 0.5, the limit is 0.75, so the agent moves 0.5; the
        // next frame's limit is 0.25, and it halts there with the corner kept.
        float limit = _corners.size() == 1 ? d - _stoppingDistance : d;
        if (limit <= budget) {
            position = _corners.size() == 1 ? Vector3::MoveTowards(position, to, limit) : to;
            budget -= limit;
            if (_corners.size() > 1 || limit >= d)
                _corners.erase(_corners.begin());
            else
                break;
        } else {
            position = Vector3::MoveTowards(position, to, budget);
            budget = 0.0f;
        }
    }
    t->SetPosition(position);
    // A frame of zero length leaves the velocity at zero instead of dividing by it.
    if (Time::DeltaTime() > 0.0f) _velocity = (position - start) / Time::DeltaTime();
}

void NavMeshAgent::Fields(FieldVisitor& visitor) {
    visitor.Field("speed", _speed);
    visitor.Field("stoppingDistance", _stoppingDistance);
    visitor.Field("isStopped", _isStopped);
}

INKGUARD_REGISTER_COMPONENT(Engine::AI::NavMeshAgent);

} // namespace Engine::AI

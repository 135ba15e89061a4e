#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"

#include <vector>

namespace Engine::AI {

class NavMesh;

// Walks its object over the active navigation mesh toward a destination at `speed`, each frame,
// and halts `stoppingDistance` short of it. The way is found again when the destination changes.
class NavMeshAgent final : public Behaviour {
public:
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance < 0.0f ? 0.0f : distance; }
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped) { _isStopped = stopped; }

    // False when there is no mesh or no way there; the agent then stays.
    bool SetDestination(Vector3 destination);
    Vector3 Destination() const { return _destination; }
    bool HasPath() const { return !_corners.empty(); }
    // Along the remaining corners; 0 without a way.
    float RemainingDistance() const;
    Vector3 Velocity() const { return _velocity; }
    const std::vector<Vector3>& Corners() const { return _corners; }

    void Fields(FieldVisitor& visitor) override;
    void Update() override;

private:
    float _speed = 3.5f;
    float _stoppingDistance = 0.0f;
    bool _isStopped = false;
    Vector3 _destination;
    bool _hasDestination = false;
    const NavMesh* _pathMesh = nullptr;
    std::vector<Vector3> _corners; // the way ahead, the next corner first
    Vector3 _velocity;
};

} // namespace Engine::AI

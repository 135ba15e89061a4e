/*
 * Feeds the target's position to a navigation agent on each frame and leaves the motion to the
 * agent. Play and Stop change the flag and the agent's stopped state together, and Pause and
 * Resume just call them.
 */
#include "LoomLib/View/NavMeshMover3D.h"

#include "Engine/AI/NavMeshAgent.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::View::NavMeshMover3D);

namespace LoomLib::View {

void NavMeshMover3D::Fix::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("X", X);
    visitor.Field("Y", Y);
    visitor.Field("Z", Z);
}

void NavMeshMover3D::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Fix", _Fix);
}

void NavMeshMover3D::Awake() {
    _agent = GetComponent<Engine::AI::NavMeshAgent>();
}

void NavMeshMover3D::Play() {
    // Without a target the call has no effect, so SetTarget has to come first.
    if (!_targetTransform) return;
    _isPlaying = true;
    if (_agent) _agent->SetIsStopped(false);
}

void NavMeshMover3D::Resume() {
    Play();
}

void NavMeshMover3D::Stop() {
    _isPlaying = false;
    // Clearing the flag only ends the destination updates; the agent must be stopped too, or it
    // would walk on to the last one.
    if (_agent) _agent->SetIsStopped(true);
}

void NavMeshMover3D::Pause() {
    Stop();
}

void NavMeshMover3D::Update() {
    if (!_isPlaying || !_agent || !_targetTransform) return;
    Engine::Vector3 target = _targetTransform->Position();
    // Pinned axes go to 0 here, unlike the 2D movers, which keep the current coordinate.
    _agent->SetDestination(
        {_Fix.X ? 0.0f : target.x, GetTransform()->Position().y, _Fix.Z ? 0.0f : target.z});
}

} // namespace LoomLib::View

/*
 * Drives a 2D body along a list of waypoints with forces. SetPositions() stores the path and picks
 * the first target, Play() lets FixedUpdate() run, and each physics step skips the waypoints
 * already reached and pushes towards the next. After the last one it stops itself and notifies
 * _onReachedSubject. Positions are compared in world or local space, as _UseWorld says.
 */
#include "LoomLib/View/BodyAddForceMover2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Helper/RotationHelper.h"

#include <algorithm>
#include <limits>

INKGUARD_REGISTER_COMPONENT(LoomLib::View::BodyAddForceMover2D);

namespace LoomLib::View {

using Engine::Vector2;
using Engine::Vector3;

void BodyAddForceMover2D::Fix::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("X", X);
    visitor.Field("Y", Y);
}

void BodyAddForceMover2D::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_UseWorld", _UseWorld);
    visitor.Field("_TargetVelocity", _TargetVelocity);
    visitor.Field("_NeedForward", _NeedForward);
    visitor.Field("_bodyTransform", _bodyTransform);
    visitor.Field("_SmoothForward", _SmoothForward);
    visitor.Field("_ForwardUpwards", _ForwardUpwards);
    visitor.Field("_ReverseStart", _ReverseStart);
    visitor.Field("_Fix", _Fix);
}

void BodyAddForceMover2D::Awake() {
    _body = GetComponent<Engine::Rigidbody2D>();
}

Vector2 BodyAddForceMover2D::CurrentPosition() const {
    return Vector2(_UseWorld ? GetTransform()->Position() : GetTransform()->LocalPosition());
}

void BodyAddForceMover2D::SetPositions(const std::vector<Vector2>& positions) {
    // An axis marked in _Fix keeps the object's coordinate from the time of this call: at world x
    // 3 with X fixed, waypoint (7, 2) is stored as (3, 2).
    Vector3 world = GetTransform()->Position();
    _targetPositions.clear();
    for (auto p : positions)
        _targetPositions.push_back({_Fix.X ? world.x : p.x, _Fix.Y ? world.y : p.y});
    if (_ReverseStart) std::reverse(_targetPositions.begin(), _targetPositions.end());
    Reset();
}

void BodyAddForceMover2D::Reset() {
    _curTargetPositionIndex = 0;
    _fromPosition = CurrentPosition();
    // Skips leading waypoints that coincide with the current position: from (0, 0) with the path
    // (0, 0), (5, 0) the target is index 1.
    for (size_t i = 0; i < _targetPositions.size(); ++i) {
        if (Vector2::Distance(_targetPositions[i], _fromPosition) > 0.0f) {
            _curTargetPositionIndex = static_cast<int>(i);
            return;
        }
    }
    // No waypoint lies elsewhere, so the index is put past the end, which FixedUpdate() treats as
    // arrival.
    _curTargetPositionIndex = static_cast<int>(_targetPositions.size());
}

void BodyAddForceMover2D::RecalculatePositionIndex() {
    Vector2 p = CurrentPosition();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    // The last waypoint is left out: a body nearest to it still has the way to it ahead.
    for (size_t i = 0; i + 1 < _targetPositions.size(); ++i) {
        // Squared distances order the same way as real ones and need no root. On a tie the earlier
        // waypoint stays.
        float d = (_targetPositions[i] - p).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    // Stays -1 for a path of fewer than two waypoints; NextIndex() then gives 0 or overflows to 0,
    // and FixedUpdate() raises it to 0.
    _curTargetPositionIndex = best;
}

// Wraps at the end and reports it: with three waypoints, index 1 gives 2, and index 2 gives 0 with
// overFlow set.
int BodyAddForceMover2D::NextIndex(bool& overFlow) const {
    int next = _curTargetPositionIndex + 1;
    overFlow = next >= static_cast<int>(_targetPositions.size());
    return overFlow ? 0 : next;
}

void BodyAddForceMover2D::Play() {
    if (!_targetPositions.empty()) _isPlaying = true;
}

void BodyAddForceMover2D::Resume() {
    Play();
}

void BodyAddForceMover2D::Stop() {
    _isPlaying = false;
}

void BodyAddForceMover2D::Pause() {
    _isPlaying = false;
}

void BodyAddForceMover2D::Restart() {
    Reset();
    Play();
}

void BodyAddForceMover2D::FixedUpdate() {
    if (!_isPlaying || !_body) return;
    Vector2 p = CurrentPosition();
    // Waypoints within 0.1 of the body count as reached, so several close together can be passed
    // in a single step.
    const int count = static_cast<int>(_targetPositions.size());
    if (_curTargetPositionIndex < 0) _curTargetPositionIndex = 0;
    // Bounded by the list: each pass moves the index on, and the end stops the walk.
    while (_curTargetPositionIndex < count &&
           Vector2::Distance(p, _targetPositions[static_cast<size_t>(_curTargetPositionIndex)]) <= 0.1f)
        ++_curTargetPositionIndex;
    if (_curTargetPositionIndex >= count) {
        // State is settled before the notification, so a subscriber may call Restart() or
        // SetPositions() without its changes being overwritten here.
        _curTargetPositionIndex = 0;
        _isPlaying = false;
        _body->SetDrag(5.0f);
        _onReachedSubject.OnNext();
        return;
    }
    Vector2 d = _targetPositions[static_cast<size_t>(_curTargetPositionIndex)] - p;
    float length = d.Magnitude();
    Vector2 dir = length > 0.00001f ? d / length : Vector2{};
    // The force follows the velocity error and fades as the body reaches the wanted velocity.
    // Wanted (4, 0) against actual (3, 1) gives (10, -10), which also cancels sideways drift.
    _body->AddForce((dir * _TargetVelocity - _body->Velocity()) * 10.0f);
    if (_NeedForward && _bodyTransform) {
        auto* turned = _bodyTransform.Get();
        auto look = Helper::RotationHelper::LookRotation({dir.x, dir.y, 0.0f}, _ForwardUpwards);
        // Blended once per physics step, so the turn towards the travel direction is spread over
        // several steps when _SmoothForward is a fraction.
        turned->SetRotation(Helper::RotationHelper::Blend(turned->Rotation(), look, _SmoothForward));
    }
}

} // namespace LoomLib::View

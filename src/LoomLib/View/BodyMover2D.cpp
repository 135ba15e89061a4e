/*
 * Walks the object along a list of waypoints by time: each leg has a start point, a duration and
 * an elapsed time, and the position is interpolated between its ends. SetPositions stores the
 * route and calls Reset, which picks the first leg; Play then only raises the flag that
 * FixedUpdate checks. When a leg runs out, the surplus time becomes distance spent on the
 * following legs, which keeps the speed steady through corners. The reached event comes from
 * FixedUpdate after the final move, or from Reset when there is nowhere to go.
 */
#include "LoomLib/View/BodyMover2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Helper/RotationHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

INKGUARD_REGISTER_COMPONENT(LoomLib::View::BodyMover2D);

namespace LoomLib::View {

using Engine::Vector2;
using Engine::Vector3;

void BodyMover2D::Fix::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("X", X);
    visitor.Field("Y", Y);
}

void BodyMover2D::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_UseWorld", _UseWorld);
    visitor.Field("_Speed", _Speed);
    visitor.Field("_NeedForward", _NeedForward);
    visitor.Field("_bodyTransform", _bodyTransform);
    visitor.Field("_LoopMode", _LoopMode);
    visitor.Field("_SmoothForward", _SmoothForward);
    visitor.Field("_ForwardUpwards", _ForwardUpwards);
    visitor.Field("_ReverseStart", _ReverseStart);
    visitor.Field("_Fix", _Fix);
}

void BodyMover2D::Awake() {
    _body = GetComponent<Engine::Rigidbody2D>();
}

Vector2 BodyMover2D::CurrentPosition() const {
    return Vector2(_UseWorld ? GetTransform()->Position() : GetTransform()->LocalPosition());
}

// A speed of zero or less makes a real leg last forever, so its progress stays 0 and the body
// holds its place. A leg without length takes no time at any speed.
float BodyMover2D::LegTime(Vector2 from, Vector2 to) const {
    float d = Vector2::Distance(from, to);
    if (_Speed > 0.0f) return d / _Speed;
    return d > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
}

void BodyMover2D::MoveTo(Vector2 p) {
    auto* t = GetTransform();
    Vector2 world = p;
    // The body is moved in world coordinates, so a point in the parent's space is converted first.
    // Without a parent, local and world positions are the same.
    if (!_UseWorld && t->Parent()) world = Vector2(t->Parent()->TransformPoint(Vector3(p)));
    if (_body)
        _body->MovePosition(world);
    else
        t->SetPosition({world.x, world.y, t->Position().z});
}

// Has to run before MoveTo, because the facing is taken from the current position toward the point
// about to be moved to.
void BodyMover2D::Face(Vector2 p) {
    auto* turned = _bodyTransform.Get();
    if (!_NeedForward || !turned) return;
    Vector2 d = p - CurrentPosition();
    // Too short a step has no usable direction, so the last facing is kept.
    if (d.Magnitude() < 0.00001f) return;
    auto look = Helper::RotationHelper::LookRotation({d.x, d.y, 0.0f}, _ForwardUpwards);
    turned->SetRotation(Helper::RotationHelper::Blend(turned->Rotation(), look, _SmoothForward));
}

void BodyMover2D::SetPositions(const std::vector<Vector2>& positions) {
    Vector3 world = GetTransform()->Position();
    _targetPositions.clear();
    for (auto p : positions)
        _targetPositions.push_back({_Fix.X ? world.x : p.x, _Fix.Y ? world.y : p.y});
    // The order is turned before Reset, which looks for the first leg from the front of the stored
    // list.
    if (_ReverseStart) std::reverse(_targetPositions.begin(), _targetPositions.end());
    Reset();
}

void BodyMover2D::Reset() {
    _curTargetPositionIndex = 0;
    _isDirectionPlus = true;
    _fromPosition = CurrentPosition();
    // Leading waypoints that lie exactly on the object are skipped. From (0,0) with waypoints
    // (0,0) and (3,4) the walk starts at index 1, and at speed 5 that leg takes 1 second.
    for (size_t i = 0; i < _targetPositions.size(); ++i) {
        if (Vector2::Distance(_targetPositions[i], _fromPosition) > 0.0f) {
            _curTargetPositionIndex = static_cast<int>(i);
            _elapsedMoveTime = 0.0f;
            _totalMoveTime = LegTime(_fromPosition, _targetPositions[i]);
            return;
        }
    }
    // Reached when the list is empty or each point equals the current position. The event then
    // fires inside SetPositions or Restart, so a listener must have subscribed beforehand, and a
    // following Play does nothing because the list is empty.
    _targetPositions.clear();
    _isPlaying = false;
    _onReachedSubject.OnNext();
}

void BodyMover2D::RecalculatePositionIndex() {
    Vector2 p = CurrentPosition();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < _targetPositions.size(); ++i) {
        float d = (_targetPositions[i] - p).SqrMagnitude();
        // The strict comparison gives a tie to the lower index. An empty list leaves -1, which
        // FixedUpdate never uses because it returns on an empty list first.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    _curTargetPositionIndex = best;
}

void BodyMover2D::Play() {
    if (!_targetPositions.empty()) _isPlaying = true;
}

void BodyMover2D::Resume() {
    Play();
}

void BodyMover2D::Stop() {
    // The elapsed time and the leg stay as they are, so a later Play goes on from the same point.
    _isPlaying = false;
}

void BodyMover2D::Pause() {
    _isPlaying = false;
}

void BodyMover2D::Restart() {
    Reset();
    Play();
}

void BodyMover2D::FixedUpdate() {
    if (!_isPlaying || _targetPositions.empty()) return;
    const int count = static_cast<int>(_targetPositions.size());
    if (_curTargetPositionIndex < 0 || _curTargetPositionIndex >= count) _curTargetPositionIndex = 0;
    _elapsedMoveTime += Engine::Time::FixedDeltaTime();
    Vector2 target = _targetPositions[static_cast<size_t>(_curTargetPositionIndex)];
    // A leg of zero duration counts as finished at once, which also avoids dividing by zero.
    float t = _totalMoveTime > 0.0f ? _elapsedMoveTime / _totalMoveTime : 1.0f;
    Vector2 p;
    if (t < 1.0f) {
        p = _fromPosition + (target - _fromPosition) * std::clamp(t, 0.0f, 1.0f);
    } else {
        // Distance left over after the waypoint: at speed 5, a leg of 0.5 s with 0.52 s elapsed
        // carries 0.02 * 5 = 0.1 units onward.
        float carry = _Speed > 0.0f ? (_elapsedMoveTime - _totalMoveTime) * _Speed : 0.0f;
        p = target;
        // One pass over the list per step: legs of zero length ahead cannot keep the walk going.
        int legs = 0;
        while (true) {
            int i = _curTargetPositionIndex;
            int next;
            if (_isDirectionPlus) {
                if (i + 1 < count) {
                    next = i + 1;
                } else if (_LoopMode == kLoopMode::Loop) {
                    next = 0;
                } else if (_LoopMode == kLoopMode::Reverse) {
                    _isDirectionPlus = false;
                    // Called before the new index is stored, so a handler that reads the current
                    // index still sees the turning point.
                    if (DelegateOnReverse) DelegateOnReverse(false);
                    // With three waypoints the walk turns from index 2 to 1; max keeps a single
                    // waypoint at index 0.
                    next = std::max(i - 1, 0);
                } else {
                    // Only the flag drops here; the event waits until the body has been sent to
                    // the last waypoint.
                    _isPlaying = false;
                    p = _targetPositions.back();
                    break;
                }
            } else if (i > 0) {
                next = i - 1;
            } else {
                _isDirectionPlus = true;
                if (DelegateOnReverse) DelegateOnReverse(true);
                next = std::min(i + 1, count - 1);
            }
            _curTargetPositionIndex = next;
            Vector2 a = _targetPositions[static_cast<size_t>(i)],
                    b = _targetPositions[static_cast<size_t>(next)];
            float L = Vector2::Distance(a, b);
            // If the next leg is longer than the carry, the body stops part way along it and that
            // point becomes the leg's new start. With a leg of 10, a carry of 1 and speed 5, the
            // remaining 9 units get 1.8 s.
            if (L > carry || ++legs > count) {
                _fromPosition = L > carry ? a + (b - a) * std::clamp(carry / L, 0.0f, 1.0f) : b;
                _totalMoveTime = LegTime(_fromPosition, b);
                _elapsedMoveTime = 0.0f;
                p = _fromPosition;
                break;
            }
            // The whole leg fits into the carry, so it is used up and the loop tries the one after
            // it.
            _fromPosition = b;
            carry -= L;
        }
    }
    Face(p);
    if (std::isnan(p.x) || std::isnan(p.y)) return;
    MoveTo(p);
    // Raised last, so a listener that sets a new route is not followed by a move from the old one.
    if (!_isPlaying) _onReachedSubject.OnNext();
}

} // namespace LoomLib::View

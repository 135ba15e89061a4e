/*
 * Moves an object from waypoint to waypoint by time: each leg runs from _mFromPosition to the
 * current target and is placed by elapsed over total leg time. SetPositions stores the route and
 * calls Reset, which picks the first target; neither starts the walk, so Play has to follow.
 * Update or FixedUpdate, chosen by _UseBody, then drives MoveStep, which carries leftover distance
 * across waypoints and handles the end of the route. Positions are read and written in world or
 * local space according to _UseWorld.
 */
#include "LoomLib/MoveAlongPositionsController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Helper/RotationHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

INKGUARD_REGISTER_COMPONENT(LoomLib::MoveAlongPositionsController);

namespace LoomLib {

using Engine::Vector3;

void MoveAlongPositionsController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_UseWorld", _UseWorld);
    visitor.Field("_UseBody", _UseBody);
    visitor.Field("Speed", Speed);
    visitor.Field("NeedForward", NeedForward);
    visitor.Field("_LoopMode", _LoopMode);
    visitor.Field("_SmoothForward", _SmoothForward);
    visitor.Field("_ForwardUpwards", _ForwardUpwards);
    visitor.Field("_IgnoreY", _IgnoreY);
    visitor.Field("_ReverseStart", _ReverseStart);
}

// The body is looked up just here. While _mBody is empty, SetPosition and AdjustFoward write to
// the transform instead.
void MoveAlongPositionsController::Awake() {
    if (_UseBody) _mBody = GetComponent<Engine::Rigidbody>();
}

Vector3 MoveAlongPositionsController::CurrentPosition() const {
    return _UseWorld ? GetTransform()->Position() : GetTransform()->LocalPosition();
}

void MoveAlongPositionsController::SetPosition(Vector3 p) {
    if (_IgnoreY) p.y = CurrentPosition().y;
    auto* t = GetTransform();
    if (_UseBody && _mBody) {
        Vector3 world = p;
        // Waypoints are local when _UseWorld is off, but the body moves in world space, so the
        // parent converts them; without a parent, local and world are the same.
        if (!_UseWorld) world = t->Parent() ? t->Parent()->TransformPoint(p) : p;
        _mBody->MovePosition(world);
    } else if (_UseWorld) {
        t->SetPosition(p);
    } else {
        t->SetLocalPosition(p);
    }
}

// At zero speed a real distance takes infinite time, which keeps t at 0 in MoveStep and the object
// where it is. The result is stored for the whole leg, so a new Speed changes the timing from the
// next leg or Reset on.
float MoveAlongPositionsController::LegTime(Vector3 from, Vector3 to) const {
    float d = Vector3::Distance(from, to);
    if (Speed > 0.0f) return d / Speed;
    return d > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
}

void MoveAlongPositionsController::SetPositions(std::vector<Vector3> positions) {
    if (_ReverseStart) std::reverse(positions.begin(), positions.end());
    _mTargetPositions = std::move(positions);
    Reset();
    if (NeedForward) {
        // Reset empties the list when the object already stands on every waypoint, so this check
        // also catches that case, not just short input.
        if (_mTargetPositions.size() < 2) {
            Engine::Debug::LogError(Name() + ": facing the way needs at least two waypoints");
            return;
        }
        AdjustFoward(_mTargetPositions[1]);
    }
}

// Skips leading waypoints the object already stands on. At (0,0,0) with waypoints (0,0,0) and
// (3,0,0) and a speed of 5, the target becomes index 1 with a leg time of 0.6 seconds. If no
// waypoint is elsewhere, or the list is empty, the route is dropped and reported as reached at
// once, and Play does nothing until new positions are set. A walk already playing otherwise goes
// on playing.
void MoveAlongPositionsController::Reset() {
    _mCurrentTargetPositionIndex = 0;
    _mIsDirectionPlus = true;
    _mFromPosition = CurrentPosition();
    for (size_t i = 0; i < _mTargetPositions.size(); ++i) {
        float d = Vector3::Distance(_mTargetPositions[i], _mFromPosition);
        if (d > 0.0f) {
            _mCurrentTargetPositionIndex = static_cast<int>(i);
            _mElapsedMoveTime = 0.0f;
            _mTotalMoveTime = LegTime(_mFromPosition, _mTargetPositions[i]);
            return;
        }
    }
    _mTargetPositions.clear();
    _mIsPlaying = false;
    if (DelegateOnReached) DelegateOnReached();
}

void MoveAlongPositionsController::Play() {
    if (!_mTargetPositions.empty()) _mIsPlaying = true;
}

void MoveAlongPositionsController::Resume() {
    Play();
}

void MoveAlongPositionsController::Pause() {
    _mIsPlaying = false;
}

// Unlike Pause, this also zeroes the velocity of the body. Both keep the target and the elapsed
// time, so Play carries on along the same leg.
void MoveAlongPositionsController::Stop() {
    _mIsPlaying = false;
    if (_mBody) _mBody->SetVelocity(Vector3::Zero());
}

void MoveAlongPositionsController::Restart() {
    Reset();
    Play();
}

std::vector<Vector3> MoveAlongPositionsController::GetRestPositions() const {
    std::vector<Vector3> rest{CurrentPosition()};
    for (size_t i = static_cast<size_t>(std::max(_mCurrentTargetPositionIndex, 0));
         i < _mTargetPositions.size(); ++i)
        rest.push_back(_mTargetPositions[i]);
    return rest;
}

Vector3 MoveAlongPositionsController::ReachPoint() const {
    return _mTargetPositions.empty() ? Vector3::Zero() : _mTargetPositions.back();
}

Vector3 MoveAlongPositionsController::Velocity() const {
    return _UseBody && _mBody ? _mBody->Velocity() : Vector3::Zero();
}

void MoveAlongPositionsController::AdjustFoward(Vector3 targetPos) {
    Vector3 d = targetPos - CurrentPosition();
    // Closer than 0.00001 units there is no usable direction, so the rotation is left as it is.
    if (d.SqrMagnitude() < 1e-10f) return;
    auto* t = GetTransform();
    auto look = Helper::RotationHelper::LookRotation(d, _ForwardUpwards);
    auto rotation = Helper::RotationHelper::Blend(t->Rotation(), look, _SmoothForward);
    if (_UseBody && _mBody)
        _mBody->MoveRotation(rotation);
    else
        t->SetRotation(rotation);
}

// Exactly one of Update and FixedUpdate passes its time on, so no time is counted twice.
void MoveAlongPositionsController::Update() {
    if (!_UseBody) MoveStep(Engine::Time::DeltaTime());
}

void MoveAlongPositionsController::FixedUpdate() {
    if (_UseBody) MoveStep(Engine::Time::FixedDeltaTime());
}

void MoveAlongPositionsController::MoveStep(float step) {
    if (!_mIsPlaying || _mTargetPositions.empty()) return;
    const int count = static_cast<int>(_mTargetPositions.size());
    _mElapsedMoveTime += step;
    Vector3 target = _mTargetPositions[static_cast<size_t>(_mCurrentTargetPositionIndex)];
    // A leg without length counts as finished, which also avoids dividing by zero.
    float t = _mTotalMoveTime > 0.0f ? _mElapsedMoveTime / _mTotalMoveTime : 1.0f;
    Vector3 p;
    if (t < 1.0f) {
        p = _mFromPosition + (target - _mFromPosition) * std::clamp(t, 0.0f, 1.0f);
    } else {
        // The overshoot in distance; written in time so that a leg of zero length carries nothing odd.
        float carry = Speed > 0.0f ? (_mElapsedMoveTime - _mTotalMoveTime) * Speed : 0.0f;
        p = target;
        // One pass over the list per step: legs of zero length ahead cannot keep the walk going.
        int legs = 0;
        // Each turn picks the next waypoint and spends the carry on the leg towards it. With a
        // speed of 5, a leg of 0.6 seconds and 0.7 elapsed, the carry is 0.5; if the next leg is 2
        // long, it starts a quarter of the way in, with 1.5 units or 0.3 seconds left.
        while (true) {
            int i = _mCurrentTargetPositionIndex;
            int next;
            if (_mIsDirectionPlus) {
                if (i + 1 < count) {
                    next = i + 1;
                } else if (_LoopMode == kLoopMode::Loop) {
                    next = 0;
                } else if (_LoopMode == kLoopMode::Reverse) {
                    _mIsDirectionPlus = false;
                    if (DelegateOnReverse) DelegateOnReverse(false);
                    // With a single waypoint the clamp keeps the index at 0 instead of -1.
                    next = std::max(i - 1, 0);
                } else {
                    // Without looping, the walk ends exactly on the last waypoint and the
                    // remaining carry is dropped.
                    _mIsPlaying = false;
                    p = _mTargetPositions.back();
                    break;
                }
            } else if (i > 0) {
                next = i - 1;
            } else {
                _mIsDirectionPlus = true;
                if (DelegateOnReverse) DelegateOnReverse(true);
                next = std::min(i + 1, count - 1);
            }
            _mCurrentTargetPositionIndex = next;
            Vector3 a = _mTargetPositions[static_cast<size_t>(i)],
                    b = _mTargetPositions[static_cast<size_t>(next)];
            float L = Vector3::Distance(a, b);
            // A leg no longer than the carry is passed whole, and legs counts just these.
            if (L > carry || ++legs > count) {
                _mFromPosition = L > 0.0f ? a + (b - a) * std::clamp(carry / L, 0.0f, 1.0f) : b;
                if (L <= carry) _mFromPosition = b; // the bound was hit: wait on this waypoint
                _mTotalMoveTime = LegTime(_mFromPosition, b);
                _mElapsedMoveTime = 0.0f;
                p = _mFromPosition;
                break;
            }
            SetPosition(b);
            _mFromPosition = b;
            carry -= L;
        }
    }
    // Turning has to come before SetPosition: the direction runs from the current position to p,
    // and would vanish once the object stood on p.
    if (NeedForward) AdjustFoward(p);
    const float inf = std::numeric_limits<float>::infinity();
    bool infinite = p == Vector3(-inf, -inf, -inf) || p == Vector3(inf, inf, inf);
    if (!infinite) {
        // A NaN position is neither written nor reported as an arrival.
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) return;
        SetPosition(p);
        // Still playing means more route ahead; a walk that has just ended falls through to the
        // callback.
        if (_mIsPlaying) return;
    }
    if (DelegateOnReached) DelegateOnReached();
}

} // namespace LoomLib

/*
 * Drives a body through waypoints with forces, in the xy plane at the z the object had when the
 * route was set. SetPositions comes first, since Play ignores an empty route. Each FixedUpdate
 * moves the target index past waypoints already within reach, then pushes the velocity towards the
 * target and turns the object the same way. NextIndex decides the order for both the initial
 * facing and the walk.
 */
#include "LoomLib/MoveBodyAlongPositionsController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Helper/RotationHelper.h"

#include <string>

INKGUARD_REGISTER_COMPONENT(LoomLib::MoveBodyAlongPositionsController);

namespace LoomLib {

using Engine::Vector3;

void MoveBodyAlongPositionsController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_ReverseRotation", _ReverseRotation);
    visitor.Field("_TargetVelocity", _TargetVelocity);
}

void MoveBodyAlongPositionsController::Awake() {
    _mBody = GetComponent<Engine::Rigidbody>();
}

void MoveBodyAlongPositionsController::SetPositions(const std::vector<Vector3>& positions, bool needLoop,
                                                    bool needInitializeTransform, int startIndex) {
    _mNeedLoop = needLoop;
    // Looked up here as well as in Awake, so the body is found even if the route is set first.
    _mBody = GetComponent<Engine::Rigidbody>();
    auto* t = GetTransform();
    const float z = t->Position().z;
    _mTargetPositions.clear();
    for (auto p : positions)
        _mTargetPositions.push_back({p.x, p.y, z});
    const int count = static_cast<int>(positions.size());
    // A bad index is logged and replaced by 0, so the lookups below stay inside a filled list.
    if (startIndex < 0 || (count > 0 && startIndex >= count)) {
        Engine::Debug::LogError(Name() + ": start index " + std::to_string(startIndex) +
                                " is outside the route");
        startIndex = 0;
    }
    _mCurrentTargetPositionIndex = startIndex;
    Engine::Debug::Log(std::to_string(startIndex));
    if (needInitializeTransform && count > 0) {
        t->SetPosition(positions[static_cast<size_t>(startIndex)]);
        bool overFlow = false;
        int next = NextIndex(overFlow);
        Vector3 d = _mTargetPositions[static_cast<size_t>(next)] - t->Position();
        // The object has just taken the waypoint's own z, which may differ from the shared one;
        // dropping the difference keeps the facing in the xy plane.
        d.z = 0.0f;
        if (d.Magnitude() > 0.00001f) {
            Vector3 dir = d.Normalized();
            t->SetRotation(Helper::RotationHelper::LookRotation({dir.x, dir.y, 0.0f}, t->Up()));
        }
    }
}

// Looks ahead without changing the current index. With four waypoints, going forward from 3 gives
// 0 and going in reverse from 0 gives 3, both with overFlow set. The list must not be empty, as
// reverse would then give -1; both callers check that first.
int MoveBodyAlongPositionsController::NextIndex(bool& overFlow) const {
    overFlow = false;
    const int count = static_cast<int>(_mTargetPositions.size());
    int i = _mCurrentTargetPositionIndex;
    if (_ReverseRotation) {
        if (i <= 0) {
            overFlow = true;
            return count - 1;
        }
        return i - 1;
    }
    if (i + 1 >= count) {
        overFlow = true;
        return 0;
    }
    return i + 1;
}

void MoveBodyAlongPositionsController::Play() {
    if (!_mTargetPositions.empty()) _mIsPlaying = true;
}

void MoveBodyAlongPositionsController::Resume() {
    Play();
}

void MoveBodyAlongPositionsController::Stop() {
    if (_mBody) _mBody->SetVelocity(Vector3::Zero());
    _mIsPlaying = false;
}

// The body is halted as well, but the target index stays, so Resume heads for the same waypoint.
void MoveBodyAlongPositionsController::Pause() {
    Stop();
}

void MoveBodyAlongPositionsController::FixedUpdate() {
    if (!_mIsPlaying || !_mBody || _mTargetPositions.empty()) return;
    Vector3 p = _mBody->Position();
    const int count = static_cast<int>(_mTargetPositions.size());
    // One pass over the list per step: with every waypoint within reach and a loop, wait for the next.
    for (int passes = 0;; ++passes) {
        Vector3 target = _mTargetPositions[static_cast<size_t>(_mCurrentTargetPositionIndex)];
        // A waypoint counts as reached within 1 unit, so the body need not hit it exactly.
        if (Vector3::Distance(p, target) > 1.0f) break;
        if (passes >= count) return;
        bool overFlow = false;
        int next = NextIndex(overFlow);
        if (overFlow && !_mNeedLoop) {
            _mIsPlaying = false;
            // The route ends by braking through drag, where Stop would zero the velocity at once.
            _mBody->SetDrag(5.0f);
            return;
        }
        _mCurrentTargetPositionIndex = next;
    }
    Vector3 d = _mTargetPositions[static_cast<size_t>(_mCurrentTargetPositionIndex)] - p;
    Vector3 dir = d.Normalized();
    dir.z = 0.0f;
    Vector3 v = _mBody->Velocity();
    // The force is ten times the gap between wanted and actual velocity, so it fades as they
    // match. With a target velocity of 8 along x and a current velocity of (5, 2, 0), it is (30,
    // -20, 0). The wanted z velocity is 0, so drift out of the plane is countered.
    _mBody->AddForce({(dir.x * _TargetVelocity - v.x) * 10.0f, (dir.y * _TargetVelocity - v.y) * 10.0f,
                      (0.0f - v.z) * 10.0f});
    auto* t = GetTransform();
    auto look = Helper::RotationHelper::LookRotation({dir.x, dir.y, 0.0f}, t->Up());
    t->SetRotation(Helper::RotationHelper::Blend(t->Rotation(), look, 0.8f));
}

void MoveBodyAlongPositionsController::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (DelegateOnHit) DelegateOnHit(collision);
}

} // namespace LoomLib

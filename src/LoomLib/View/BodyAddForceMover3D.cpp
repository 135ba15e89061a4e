/*
 * Turns the gap between the wanted and the current velocity into a force on every physics step, so
 * obstacles can still slow the body. Play needs a target and makes the body dynamic, Stop makes it
 * kinematic again, and Pause and Resume simply call those two. The direction comes from the
 * object's own forward until the target is first near, and from the target's position after that.
 */
#include "LoomLib/View/BodyAddForceMover3D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Helper/RotationHelper.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::View::BodyAddForceMover3D);

namespace LoomLib::View {

using Engine::Vector3;

void BodyAddForceMover3D::Fix::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("X", X);
    visitor.Field("Y", Y);
    visitor.Field("Z", Z);
}

void BodyAddForceMover3D::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_UseWorld", _UseWorld);
    visitor.Field("_TargetVelocity", _TargetVelocity);
    visitor.Field("_MoveForceMultiplier", _MoveForceMultiplier);
    visitor.Field("_NeedForward", _NeedForward);
    visitor.Field("_bodyTransform", _bodyTransform);
    visitor.Field("_SmoothForward", _SmoothForward);
    visitor.Field("_ForwardUpwards", _ForwardUpwards);
    visitor.Field("_Fix", _Fix);
}

void BodyAddForceMover3D::Awake() {
    _body = GetComponent<Engine::Rigidbody>();
}

void BodyAddForceMover3D::Play() {
    if (!_targetTransform) return;
    if (_body) _body->SetIsKinematic(false);
    _isPlaying = true;
}

void BodyAddForceMover3D::Resume() {
    Play();
}

void BodyAddForceMover3D::Stop() {
    if (_body) {
        // The body has to leave physics control as well as lose its speed; otherwise forces and
        // collisions could keep moving it while stopped.
        _body->SetIsKinematic(true);
        _body->SetVelocity(Vector3::Zero());
    }
    _isPlaying = false;
}

void BodyAddForceMover3D::Pause() {
    Stop();
}

void BodyAddForceMover3D::FixedUpdate() {
    if (!_isPlaying || !_body || !_targetTransform) return;
    auto* t = GetTransform();
    auto* target = _targetTransform.Get();
    Vector3 d = _UseWorld ? target->Position() - t->Position() : target->LocalPosition() - t->LocalPosition();
    // Compared with the squared distance, so 2.0 means about 1.41 units. Neither Stop nor
    // SetTarget clears the flag, so homing goes on after a pause or a change of target.
    if (!_isApproachTarget && d.SqrMagnitude() <= 2.0f) _isApproachTarget = true;
    Vector3 dir;
    if (_isApproachTarget)
        dir = d.Magnitude() > 0.00001f ? d.Normalized() : Vector3::Zero();
    else
        dir = t->Forward();
    // A pinned axis gets a wanted speed of zero, so the force brakes motion along it but does not
    // pull the body back to a coordinate.
    if (_Fix.X) dir.x = 0.0f;
    if (_Fix.Y) dir.y = 0.0f;
    if (_Fix.Z) dir.z = 0.0f;
    Vector3 v = _body->Velocity();
    // With a target velocity of 3, a multiplier of 4, dir.x of 1 and a current x speed of 1, the
    // force is (3 - 1) * 4 = 8; at speed 3 it is 0, and above that it brakes.
    _body->AddForce({(dir.x * _TargetVelocity - v.x) * _MoveForceMultiplier,
                     (dir.y * _TargetVelocity - v.y) * _MoveForceMultiplier,
                     (dir.z * _TargetVelocity - v.z) * _MoveForceMultiplier});
    if (_NeedForward && _isApproachTarget && _bodyTransform) {
        auto* turned = _bodyTransform.Get();
        auto look = Helper::RotationHelper::LookRotation(dir, _ForwardUpwards);
        turned->SetRotation(Helper::RotationHelper::Blend(turned->Rotation(), look, _SmoothForward));
    }
}

} // namespace LoomLib::View

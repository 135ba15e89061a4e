/*
 * Turns its object a little on each frame while _canMove is set, and can return it to the angles
 * recorded in Awake().
 */
#include "LoomLib/RotationController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::RotationController);

namespace LoomLib {

void RotationController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_SpeedX", _SpeedX);
    visitor.Field("_SpeedY", _SpeedY);
    visitor.Field("_SpeedZ", _SpeedZ);
    visitor.Field("_UseLocal", _UseLocal);
    visitor.Field("_canMove", _canMove);
}

void RotationController::Awake() {
    _orgAngles = GetTransform()->EulerAngles();
}

void RotationController::Restart() {
    // Leaves _canMove alone, so an object that is turning carries on from the restored angles.
    GetTransform()->SetEulerAngles(_orgAngles);
}

void RotationController::Update() {
    if (!_canMove) return;
    float dt = Engine::Time::DeltaTime();
    // Scaled by the frame time to be independent of the frame rate: speed 90 with dt 0.02 turns
    // 1.8 degrees.
    auto turn = Engine::Quaternion::Euler(_SpeedX * dt, _SpeedY * dt, _SpeedZ * dt);
    auto* t = GetTransform();
    // The order of the product picks the axes: a turn on the right acts about the object's own, on
    // the left about the world's.
    if (_UseLocal)
        t->SetRotation(t->Rotation() * turn);
    else
        t->SetRotation(turn * t->Rotation());
}

} // namespace LoomLib

/*
 * Writes the target's weighted position and angles to the object on each frame; a weight of zero
 * on all axes leaves that part of the object alone.
 */
#include "LoomLib/View/CopyTransform.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::View::CopyTransform);

namespace LoomLib::View {

using Engine::Vector3;

void CopyTransform::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_target", _target);
    visitor.Field("_FollowPositionWeight", _FollowPositionWeight);
    visitor.Field("_PositionOffset", _PositionOffset);
    visitor.Field("_FollowRotationWeight", _FollowRotationWeight);
}

void CopyTransform::Update() {
    auto* target = _target.Get();
    if (!target) return;
    auto* t = GetTransform();
    if (_FollowPositionWeight != Vector3::Zero()) {
        // The weight scales the world coordinate itself, so a weight of 0 on one axis puts the
        // object at 0 there.
        t->SetPosition(Vector3::Scale(target->Position(), _FollowPositionWeight));
        // Added in the parent's space, and only after the position was overwritten, so it does not
        // build up over frames.
        t->SetLocalPosition(t->LocalPosition() + _PositionOffset);
    }
    if (_FollowRotationWeight != Vector3::Zero())
        t->SetEulerAngles(Vector3::Scale(target->EulerAngles(), _FollowRotationWeight));
}

} // namespace LoomLib::View

/*
 * Keeps the distance between object and target that SetTarget measured, by subtracting it from the
 * target's position on each frame.
 */
#include "LoomLib/View/Follow.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::View::Follow);

namespace LoomLib::View {

void Follow::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_target", _target);
    visitor.Field("_FixX", _FixX);
    visitor.Field("_FixY", _FixY);
    visitor.Field("_FixZ", _FixZ);
}

void Follow::Start() {
    // Must be read before SetTarget, which measures the offset from it.
    _orgPosition = GetTransform()->Position();
    if (auto* target = _target.Get()) SetTarget(target);
}

void Follow::SetTarget(Engine::Transform* target) {
    _target = target;
    _needFollow = target != nullptr;
    // Measured from the start position, not the current one. A target at x 5 and a start at x 2
    // give 3, so a target at 9 puts the object at 6.
    if (target) _offset = target->Position() - _orgPosition;
}

void Follow::Update() {
    auto* target = _target.Get();
    if (!_needFollow || !target) return;
    Engine::Vector3 p = target->Position();
    GetTransform()->SetPosition({_FixX ? _orgPosition.x : p.x - _offset.x,
                                 _FixY ? _orgPosition.y : p.y - _offset.y,
                                 _FixZ ? _orgPosition.z : p.z - _offset.z});
}

} // namespace LoomLib::View

/*
 * Awake looks up the object's 3D body and hands it the serialised centre as its centre of mass;
 * without a body nothing happens.
 */
#include "LoomLib/BodyPivot.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::BodyPivot);

namespace LoomLib {

void BodyPivot::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("center", center);
}

void BodyPivot::Awake() {
    _mBody = GetComponent<Engine::Rigidbody>();
    if (auto* body = _mBody.Get()) body->SetCenterOfMass(center);
}

} // namespace LoomLib

#include "LoomLib/BodyPivot.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/FieldVisitor.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/SceneObject.h"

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

/*
 * Awake hands the x and y of the serialised centre to the object's 2D body; z is ignored, and
 * without a body nothing happens.
 */
#include "LoomLib/Body2DPivot.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::Body2DPivot);

namespace LoomLib {

void Body2DPivot::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("center", center);
}

void Body2DPivot::Awake() {
    _mBody = GetComponent<Engine::Rigidbody2D>();
    if (auto* body = _mBody.Get()) body->SetCenterOfMass({center.x, center.y});
}

} // namespace LoomLib

/*
 * Adds the two angle limits to the fields the base joint visits, and registers the component by
 * its type.
 */
#include "Engine/Physics/CharacterJoint.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

namespace Engine {

void CharacterJoint::Fields(FieldVisitor& visitor) {
    Joint::Fields(visitor);
    visitor.Field("swingLimit", _swingLimit);
    visitor.Field("twistLimit", _twistLimit);
}

INKGUARD_REGISTER_COMPONENT(Engine::CharacterJoint);

} // namespace Engine

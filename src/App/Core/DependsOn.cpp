/*
 * Hands the object reference to the field visitor and registers the component by type.
 */
#include "App/Core/DependsOn.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

namespace App::Core {
void DependsOn::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Obj", _Obj);
}
} // namespace App::Core

INKGUARD_REGISTER_COMPONENT(App::Core::DependsOn);

/*
 * Passes on the points of the PathGenerator component on the same object. Without that component
 * the route is an empty vector, not an error.
 */
#include "App/Core/Service/RouteGenerator.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/EditorUtils/PathGenerator.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Service::RouteGenerator);

namespace App::Core::Service {

std::vector<Engine::Vector3> RouteGenerator::GetPoints() {
    auto* generator = GetComponent<LoomLib::EditorUtils::PathGenerator>();
    return generator ? generator->GetPoints() : std::vector<Engine::Vector3>{};
}

} // namespace App::Core::Service

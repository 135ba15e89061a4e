/*
 * Hands out the points of the PathGenerator on the same object as a path, or an empty list when
 * the object has none.
 */
#include "LoomLib/LoomPathGeneratorWrapper.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/EditorUtils/PathGenerator.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::LoomPathGeneratorWrapper);

namespace LoomLib {

std::vector<Engine::Vector3> LoomPathGeneratorWrapper::GetPath() {
    auto* generator = GetComponent<EditorUtils::PathGenerator>();
    return generator ? generator->GetPoints() : std::vector<Engine::Vector3>{};
}

} // namespace LoomLib

/*
 * Execute walks the renderers under the object, skips those whose name is on the ignore list and
 * gives the rest the charred material. The replaced materials are not kept here, so this class
 * cannot put them back.
 */
#include "LoomLib/Charred.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Scene/SceneObject.h"

#include <algorithm>

INKGUARD_REGISTER_COMPONENT(LoomLib::Charred);

namespace LoomLib {

void Charred::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_IgnoreRendererNames", _IgnoreRendererNames);
    visitor.Field("_CharredMaterial", _CharredMaterial);
}

void Charred::Execute() {
    for (auto* renderer : GetSceneObject()->GetComponentsInChildren<Engine::Renderer>()) {
        const std::string& name = renderer->Name();
        if (std::find(_IgnoreRendererNames.begin(), _IgnoreRendererNames.end(), name) !=
            _IgnoreRendererNames.end())
            continue;
        // One entry per existing slot, so the slot count stays the same; all of them share one
        // material.
        std::vector<std::shared_ptr<Engine::Material>> slots(renderer->Materials().size(), _CharredMaterial);
        renderer->SetMaterials(std::move(slots));
    }
}

} // namespace LoomLib

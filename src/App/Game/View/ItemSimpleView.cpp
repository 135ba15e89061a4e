/*
 * Plays out the taking of an item: the sound first, then a copy of each particle template placed
 * at the given point, and last the removal of the item's own object.
 */
#include "App/Game/View/ItemSimpleView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/SoundManager.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::ItemSimpleView);

namespace App::Game::View {

void ItemSimpleView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_ItemType", _ItemType);
    visitor.Field("_ParticleTemplates", _ParticleTemplates);
    visitor.Field("_Se", _Se);
}

void ItemSimpleView::Execute(Engine::Vector3 point) {
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(_Se));
    Engine::Transform* root = GetTransform()->Root();
    // An empty slot, or a template that yields no object, is skipped without stopping the others.
    for (const auto& source : _ParticleTemplates) {
        if (!source) continue;
        Engine::SceneObject* effect = Engine::Instantiate(*source, root);
        if (!effect) continue;
        effect->GetTransform()->SetPosition(point);
        for (auto* particles : effect->GetComponentsInChildren<Engine::ParticleSystem>())
            particles->Play();
    }
    // Comes last because the steps above still use this object's transform, templates and sound.
    Engine::Object::Destroy(GetSceneObject());
}

} // namespace App::Game::View

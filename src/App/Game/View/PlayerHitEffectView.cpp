/*
 * Spawns particle effects at the point where the player was hurt. Execute reads the flags of the
 * dead type and calls Show once for each matching template set. Show makes the copies, places them
 * and starts their particle systems.
 */
#include "App/Game/View/PlayerHitEffectView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerHitEffectView);

namespace App::Game::View {

using Const::kDeadType;

void PlayerHitEffectView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_ClashParticleTemplates", _ClashParticleTemplates);
    visitor.Field("_ExplosionParticleTemplates", _ExplosionParticleTemplates);
    visitor.Field("_BloodParticleTemplates", _BloodParticleTemplates);
}

void PlayerHitEffectView::Execute(Engine::SceneObject*, Engine::Vector3 contactPoint, kDeadType deadType) {
    // The tests are independent, unlike the single face picked in PlayerDead2DView: Clash and
    // Blood together show both sets, and a type with none of the three flags shows nothing.
    if (Const::HasFlag(deadType, kDeadType::Clash)) Show(_ClashParticleTemplates, contactPoint);
    if (Const::HasFlag(deadType, kDeadType::Blood)) Show(_BloodParticleTemplates, contactPoint);
    if (Const::HasFlag(deadType, kDeadType::Explosion)) Show(_ExplosionParticleTemplates, contactPoint);
}

void PlayerHitEffectView::Show(const std::vector<std::shared_ptr<Engine::Template>>& templates,
                               Engine::Vector3 point) {
    // Under the topmost object, so the effect stays with the stage and not with the player's body.
    Engine::Transform* root = GetTransform()->Root();
    for (const auto& source : templates) {
        // Empty slots and failed copies are passed over, so one gap does not stop the rest of the
        // set.
        if (!source) continue;
        Engine::SceneObject* effect = Engine::Instantiate(*source, root);
        if (!effect) continue;
        // Placed after it is parented and before it plays, so the burst starts at the contact
        // point.
        effect->GetTransform()->SetPosition(point);
        for (auto* particles : effect->GetComponentsInChildren<Engine::ParticleSystem>())
            particles->Play();
    }
}

} // namespace App::Game::View

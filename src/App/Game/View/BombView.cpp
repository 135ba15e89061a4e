/*
 * Keeps a bomb kinematic until play starts, then hands its body to the physics, and on contact
 * plays the explosion at the touched point. Awake and PlayStart switch the same rigidbody, while
 * Execute works on the particle list and the body object.
 */
#include "App/Game/View/BombView.h"

#include "App/Core/Const/Define.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/SoundManager.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::BombView);

namespace App::Game::View {

void BombView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_particles", _particles);
    visitor.Field("_bodyObject", _bodyObject);
    visitor.Field("_rigidbody", _rigidbody);
}

void BombView::Awake() {
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void BombView::PlayStart() {
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(false);
}

void BombView::Execute(Engine::Vector3 point) {
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(Core::Const::Define::kSe::Explosion));
    for (auto& particles : _particles) {
        auto* p = particles.Get();
        // An unset entry is skipped, so the remaining effects still play.
        if (!p) continue;
        p->GetTransform()->SetPosition(point);
        p->Play();
    }
    // Only the referenced object is switched off; this component does not destroy anything.
    if (auto* body = _bodyObject.Get()) body->SetActive(false);
}

} // namespace App::Game::View

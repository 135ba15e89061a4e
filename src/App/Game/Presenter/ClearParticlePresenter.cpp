/*
 * Plays a list of particle effects handed over through Fields, either where the object stands or
 * after moving it to a given point.
 */
#include "App/Game/Presenter/ClearParticlePresenter.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(App::Game::Presenter::ClearParticlePresenter);

namespace App::Game::Presenter {

void ClearParticlePresenter::Play() {
    // Empty entries in the list are skipped, so one lost effect does not stop the rest.
    for (auto& particle : _particles)
        if (particle) particle->Play();
}

void ClearParticlePresenter::PlayAt(Engine::Vector3 position) {
    Engine::Transform* t = GetTransform();
    // Moved before Play, so the effects start at the new place.
    t->SetPosition({position.x, position.y, t->Position().z});
    Play();
}

void ClearParticlePresenter::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_particles", _particles);
}

} // namespace App::Game::Presenter
